// Consent: status through update and form for each region and answer, kept across launches;
// the error paths; reset.
#include "engine/store/preferences.h"
#include "tests/kits_ads_sdk/ads_fixture.h"

using namespace kits::ads_sdk;
using ads_testing::AdsTest;

namespace {

// Holds what one completion reported. Success passes no error and so leaves error empty; called is
// what tells that apart from a completion that never ran.
struct Answer {
    bool                   called = false;
    std::optional<int>     error;
};

// The returned completion refers to the given Answer, which must therefore outlive the update or
// form it is passed to. Only the code is kept, not the error pointer.
ConsentInformation::Completion into(Answer& a) {
    return [&a](const FormError* e) {
        a.called = true;
        if (e) a.error = e->code;
    };
}

}  // namespace

class ConsentTest : public AdsTest {
protected:
    // Fetched anew at each call, so the same helper serves before and after restart_with_sdk().
    ConsentInformation& consent() { return ConsentInformation::current(); }

    // One launch's gather step: update, then the form if required.
    void gather(bool under_age = false) {
        Answer update, form;
        consent().update({under_age}, into(update));
        engine().run_real_seconds(1.0);
        // A failed ASSERT leaves gather() only; the calling test carries on with its own checks.
        ASSERT_TRUE(update.called);
        ASSERT_FALSE(update.error);
        consent().load_and_show_form_if_required(into(form));
        engine().run_real_seconds(1.0);
        ASSERT_TRUE(form.called);
        ASSERT_FALSE(form.error);
    }
    // Taking the history empties it, so the result covers the time since the previous take. Tests
    // also call this just to drop older entries.
    int forms_shown() {
        int n = 0;
        for (auto& e : network().take_history()) n += e["kind"] == "consent_form";
        return n;
    }
};

TEST_F(ConsentTest, StatusForEachRegionAndAnswerAcrossTwoLaunches) {
    struct Case {
        const char*   name;
        ConsentRegion region;
        bool          answer;
        bool          under_age;
        ConsentStatus after_first;
        int           forms_first;
        ConsentStatus at_second_start;
        int           forms_second;
    };
    // A yes in the regulated region is settled after one form. A no leaves the status Required, so
    // the second launch shows the form again. Under age also stays Required, yet no form is shown
    // in either launch.
    const Case cases[] = {
        {"regulated, yes", ConsentRegion::Regulated, true, false, ConsentStatus::Obtained, 1, ConsentStatus::Obtained, 0},
        {"regulated, no", ConsentRegion::Regulated, false, false, ConsentStatus::Required, 1, ConsentStatus::Required, 1},
        {"not regulated", ConsentRegion::NotRegulated, true, false, ConsentStatus::NotRequired, 0, ConsentStatus::NotRequired, 0},
        {"under age", ConsentRegion::Regulated, true, true, ConsentStatus::Required, 0, ConsentStatus::Required, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart_with_sdk();
        // The status survives a restart, so without the reset each case would start from the
        // answer of the one before.
        consent().reset();
        auto settings = [&](NetworkSettings& s) {
            s.consent_region = c.region;
            s.consent_answer = c.answer;
        };
        network().change_settings(settings);
        EXPECT_EQ(consent().status(), ConsentStatus::Unknown);
        EXPECT_EQ(consent().privacy_options_requirement(), PrivacyOptionsRequirement::Unknown);
        forms_shown();
        gather(c.under_age);
        EXPECT_EQ(consent().status(), c.after_first);
        EXPECT_EQ(forms_shown(), c.forms_first);
        // Ads may be requested once consent is given or not needed; a status of Required blocks
        // them, whether the form was refused or never shown.
        const bool allowed = c.after_first == ConsentStatus::Obtained || c.after_first == ConsentStatus::NotRequired;
        EXPECT_EQ(consent().can_request_ads(), allowed);

        restart_with_sdk();  // the next launch
        network().change_settings(settings);
        // Read before this launch makes any update, so the value can come only from what the first
        // launch stored.
        EXPECT_EQ(consent().status(), c.at_second_start);
        gather(c.under_age);
        EXPECT_EQ(forms_shown(), c.forms_second);
        EXPECT_EQ(consent().status(), c.after_first);
    }
}

TEST_F(ConsentTest, ErrorPathsCompleteOnceWithTheirCode) {
    Answer early;
    consent().load_and_show_form_if_required(into(early));  // before any update
    run_frames(2);
    EXPECT_TRUE(early.called);
    EXPECT_EQ(early.error, ConsentInformation::kNotUpdated);

    // A failed update must leave the status as it was, here Unknown, and still run its completion.
    network().change_settings([](NetworkSettings& s) { s.fail_consent_update = true; });
    Answer update;
    consent().update({}, into(update));
    engine().run_real_seconds(1.0);
    EXPECT_EQ(update.error, ConsentInformation::kUpdateFailed);
    EXPECT_EQ(consent().status(), ConsentStatus::Unknown);

    // The update has to succeed this time, because the form step without one ends in kNotUpdated
    // instead of the form's own error.
    network().change_settings([](NetworkSettings& s) {
        s.fail_consent_update = false;
        s.fail_consent_form   = true;
    });
    Answer ok, form;
    consent().update({}, into(ok));
    engine().run_real_seconds(1.0);
    EXPECT_FALSE(ok.error);
    consent().load_and_show_form_if_required(into(form));
    engine().run_real_seconds(1.0);
    EXPECT_EQ(form.error, ConsentInformation::kFormFailed);
    // The update made consent required, and the failed form brought no answer that could change
    // it.
    EXPECT_EQ(consent().status(), ConsentStatus::Required);
    EXPECT_FALSE(consent().can_request_ads());
}

TEST_F(ConsentTest, CompletionsRunOnTheMainThreadEvenWhenAdEventsDoNot) {
    // This setting moves ad events to the callback thread; consent completions must not follow it.
    MobileAds::current().set_events_on_main_thread(false);
    // A default-made id matches no running thread, so a completion that never ran fails the
    // comparison too.
    std::thread::id where;
    consent().update({}, [&](const FormError*) { where = std::this_thread::get_id(); });
    engine().run_real_seconds(1.0);
    EXPECT_EQ(where, std::this_thread::get_id());
}

TEST_F(ConsentTest, SetStatusActsAsAnEarlierRunAndResetForgetsIt) {
    consent().set_status(ConsentStatus::Obtained);
    // Writes the preferences out before the restart, which has to find the status in the store.
    engine::prefs().flush();
    restart_with_sdk();
    EXPECT_EQ(consent().status(), ConsentStatus::Obtained);
    EXPECT_TRUE(consent().can_request_ads());
    gather();
    // The stored consent still counts after a fresh update, so the gather step has nothing to ask.
    EXPECT_EQ(forms_shown(), 0);

    consent().reset();
    EXPECT_EQ(consent().status(), ConsentStatus::Unknown);
    EXPECT_FALSE(engine::prefs().has_key(ConsentInformation::kAnswerKey));
    // A second restart shows that the reset reached the stored status and not just the one in
    // memory.
    restart_with_sdk();
    EXPECT_EQ(consent().status(), ConsentStatus::Unknown);
}

TEST_F(ConsentTest, CorruptStoredStatusIsReadAsUnknown) {
    // Written straight into the preferences, past the SDK's own setter. After the restart the SDK
    // meets a number that is no status, and has to fall back to Unknown and log the number it
    // found.
    engine::prefs().set_int(ConsentInformation::kStatusKey, 42);
    engine::prefs().flush();
    restart_with_sdk();
    EXPECT_EQ(consent().status(), ConsentStatus::Unknown);
    EXPECT_TRUE(logged("stored consent status 42", engine::LogLevel::error));
}
