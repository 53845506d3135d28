// Garage choices: paint and skin on shared materials, wheel sets and spoilers per car; what each
// applies at start, what a choice applies and stores, and what it refuses.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/operations.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/preferences.h"
#include "game/frontend/frontend_operations.h"
#include "game/frontend/set_color.h"
#include "game/frontend/set_player_texture.h"
#include "game/frontend/set_spoiler.h"
#include "game/frontend/set_wheels.h"
#include "tests/support/fixture.h"

namespace {

using Object   = engine::Ref<engine::SceneObject>;
using Objects  = std::vector<Object>;
using Textures = std::vector<std::shared_ptr<engine::Texture>>;

// Common base for the garage components. Each derived fixture has a build that makes two cars or
// characters, and tests write stored choices before calling it when the start step should find
// them.
class GarageTest : public testing_support::EngineTest {
protected:
    engine::Preferences& store() { return engine::prefs(); }
    // A reference that is empty or whose object is gone counts as inactive, so tests may ask about
    // destroyed objects.
    bool active(const Object& o) const { return o && o->active_in_hierarchy(); }

    // Car models; only `shown` is active (-1: none).
    Objects models(int count, int shown) {
        Objects out;
        for (int i = 0; i < count; ++i) {
            auto& m = make("model" + std::to_string(i));
            // With -1 no index matches and every model stays hidden.
            m.set_active(i == shown);
            out.emplace_back(m);
        }
        return out;
    }
    // Objects come out active, so a test can tell a component that hid one from a component that
    // did not touch it.
    Objects objects(const std::string& prefix, int count) {
        Objects out;
        for (int i = 0; i < count; ++i) out.emplace_back(make(prefix + std::to_string(i)));
        return out;
    }
    // All are plain white; tests compare the shared pointers, not the pixels.
    static Textures textures(const std::string& prefix, int count) {
        Textures out;
        for (int i = 0; i < count; ++i) out.push_back(engine::Texture::solid(prefix + std::to_string(i), {1, 1, 1, 1}));
        return out;
    }
    // The fallback of -99 differs from every value stored in these tests, so an absent key cannot
    // pass for a real choice.
    int stored(const std::string& key, int fallback = -99) { return store().get_int(key, fallback); }
};

// --- paint

struct Paint : GarageTest {
    Set_Color* paint = nullptr;
    Objects    cars;
    Objects    panels;
    // Shared with the component's car list, so a texture the component sets is visible through
    // these pointers.
    std::vector<std::shared_ptr<engine::Material>> materials;
    // Belongs to no car's list; finding it on a material means no paint was applied there.
    std::shared_ptr<engine::Texture> original = engine::Texture::solid("original", {0, 0, 0, 1});

    // Two cars with three paints each; car `shown` is on show.
    void build(int shown) {
        engine::Engine::BuildScope scope(engine());
        cars   = models(2, shown);
        panels = objects("panel", 2);
        paint  = &make("garage").add<Set_Color>();
        for (int i = 0; i < 2; ++i) {
            materials.push_back(std::make_shared<engine::Material>("car" + std::to_string(i)));
            materials.back()->set_texture(engine::Material::kMainTexture, original);
            // Names carry car and paint number: paint1_2 is the third paint of car 1.
            paint->cars.push_back({"car", materials.back(), textures("paint" + std::to_string(i) + "_", 3)});
        }
        paint->activeplayer  = cars;
        paint->texturePanels = panels;
    }
    std::shared_ptr<engine::Texture> paint_of(int car) { return materials[car]->main_texture(); }
    std::shared_ptr<engine::Texture> texture(int car, int t) { return paint->cars[car].carTextures[t]; }
};

TEST_F(Paint, StartAppliesEveryCarsStoredPaintAndIgnoresIndicesOutsideTheList) {
    // car 0: a valid paint; car 1: one past the end, so its material keeps what it had
    store().set_int("car_texture_0", 2);
    store().set_int("car_texture_1", 3);
    // The choices are stored before the build because the start step reads them. With no car on
    // show, the result comes from that step and not from following a shown car.
    build(-1);
    run_frames(1);
    EXPECT_EQ(paint_of(0), texture(0, 2));
    EXPECT_EQ(paint_of(1), original);
}

TEST_F(Paint, ANegativeStoredPaintLeavesTheMaterial) {
    store().set_int("car_texture_0", -1);
    build(-1);
    run_frames(1);
    EXPECT_EQ(paint_of(0), original);
}

TEST_F(Paint, AChoiceAppliesStoresAndFlushes) {
    // Showing car 1 makes the first frame set the current index to 1, which is where the choice
    // below goes.
    build(1);
    run_frames(1);
    paint->SetTextureForCurrentCar(1);
    EXPECT_EQ(paint_of(1), texture(1, 1));
    EXPECT_EQ(paint_of(0), texture(0, 0));  // an absent key reads as paint 0 at start
    EXPECT_EQ(stored("car_texture_1"), 1);
    // Nothing pending means the choice was flushed at once and does not wait for a later save.
    EXPECT_EQ(store().pending_changes(), 0u);
}

TEST_F(Paint, RefusedChoicesLogAndStoreNothing) {
    struct Case {
        int         car;
        int         texture;
        const char* message;
    };
    // With three paints and two cars, paint 3 and car 2 are the first indices past the end; -1
    // covers the lower side.
    for (const Case& c : {Case{0, -1, "Invalid texture index for car."}, Case{0, 3, "Invalid texture index for car."},
                          Case{2, 0, "Invalid car index."}, Case{-1, 0, "Invalid car index."}}) {
        SCOPED_TRACE(std::to_string(c.car) + "/" + std::to_string(c.texture));
        restart();
        // The build appends to this list, and paint_of reads it by index, so leftovers would make
        // it look at the previous round's materials.
        materials.clear();
        build(-1);
        run_frames(1);
        // Taken after the start step, which has already put paint 0 on both cars.
        const auto before0 = paint_of(0);
        const auto before1 = paint_of(1);
        // The index is set directly and survives because no car is on show to correct it and no
        // frame runs before the choice.
        paint->currentCarIndex = c.car;
        paint->SetTextureForCurrentCar(c.texture);
        EXPECT_TRUE(logged(c.message, engine::LogLevel::error));
        // Also shows that the start step reads an absent key without creating it, unlike the
        // wheels and spoilers.
        EXPECT_FALSE(store().has_key("car_texture_" + std::to_string(c.car)));
        EXPECT_EQ(paint_of(0), before0);
        EXPECT_EQ(paint_of(1), before1);
    }
}

TEST_F(Paint, FollowsTheShownCarWithItsPaintAndPanel) {
    store().set_int("car_texture_1", 2);
    build(0);
    run_frames(1);
    EXPECT_EQ(paint->currentCarIndex, 0);
    EXPECT_TRUE(active(panels[0]));
    EXPECT_FALSE(active(panels[1]));

    // another texture put on car 1's material meanwhile is replaced by the stored one on show
    materials[1]->set_texture(engine::Material::kMainTexture, original);
    // The component is not told of the switch; its check in the next frame has to notice which
    // model is active.
    cars[0]->set_active(false);
    cars[1]->set_active(true);
    run_frames(1);
    EXPECT_EQ(paint->currentCarIndex, 1);
    EXPECT_EQ(paint->last_car_index(), 1);
    // Stored paint 2 has replaced the texture put on above, so a change of car applies the paint
    // again.
    EXPECT_EQ(paint_of(1), texture(1, 2));
    EXPECT_FALSE(active(panels[0]));
    EXPECT_TRUE(active(panels[1]));

    // the same car again is not re-applied
    materials[1]->set_texture(engine::Material::kMainTexture, original);
    run_frames(1);
    // The check acts on a change of car, so later edits to the material are left in place.
    EXPECT_EQ(paint_of(1), original);
}

TEST_F(Paint, WithNoCarShownTheCheckKeepsItsState) {
    build(1);
    run_frames(1);
    cars[1]->set_active(false);
    // Set apart from the last shown car, 1, so that a check which wrote either value would be
    // noticed.
    paint->currentCarIndex = 0;
    run_frames(2);
    EXPECT_EQ(paint->last_car_index(), 1);
    EXPECT_EQ(paint->currentCarIndex, 0);
    EXPECT_TRUE(active(panels[1]));
}

TEST_F(Paint, PickingACarByButtonAppliesItsStoredPaint) {
    build(-1);
    run_frames(1);
    // Stored after the start step has run, so the paint can reach the material only through the
    // call below.
    store().set_int("car_texture_1", 1);
    paint->SetCurrentCarIndex(1);
    EXPECT_EQ(paint->currentCarIndex, 1);
    EXPECT_EQ(paint_of(1), texture(1, 1));
    paint->SetCurrentCarIndex(7);  // beyond the list: only the index changes
    EXPECT_EQ(paint->currentCarIndex, 7);
}

// --- skin

struct Skin : GarageTest {
    Set_player_texture* skin = nullptr;
    Objects             characters;
    std::shared_ptr<engine::Material> body = std::make_shared<engine::Material>("body");
    std::shared_ptr<engine::Material> head = std::make_shared<engine::Material>("head");

    void build() {
        engine::Engine::BuildScope scope(engine());
        // The second character is on show, so choices go to index 1, whose materials are body and
        // head.
        characters = models(2, 1);
        skin       = &make("garage").add<Set_player_texture>();
        // The first character has two skins and the second has three; tests that pick by index
        // rely on these counts.
        skin->cars.push_back({"first", {std::make_shared<engine::Material>("a"), std::make_shared<engine::Material>("b")},
                              textures("first", 2)});
        skin->cars.push_back({"second", {body, head}, textures("skin", 3)});
        skin->activeplayer = characters;
    }
};

TEST_F(Skin, StartAppliesTheStoredSkinToBothMaterials) {
    store().set_int("car_texture_1", 2);
    build();
    run_frames(1);
    EXPECT_EQ(body->main_texture(), skin->cars[1].carTextures[2]);
    EXPECT_EQ(head->main_texture(), skin->cars[1].carTextures[2]);
    EXPECT_EQ(skin->currentCarIndex, 1);  // follows the shown model
}

TEST_F(Skin, AChoiceWritesTheKeyThePaintOfTheSameIndexReads) {
    build();
    run_frames(1);
    // Skins are stored under the same key prefix as paints, so skin 1 of character 1 is also paint
    // 1 of car 1.
    skin->SetTextureForCurrentCar(1);
    EXPECT_EQ(body->main_texture(), skin->cars[1].carTextures[1]);
    EXPECT_EQ(head->main_texture(), skin->cars[1].carTextures[1]);
    EXPECT_EQ(stored("car_texture_1"), 1);
    EXPECT_EQ(store().pending_changes(), 0u);

    // the paint component sees the skin's choice as car 1's paint
    auto car_material = std::make_shared<engine::Material>("car");
    Set_Color* paint  = nullptr;
    {
        engine::Engine::BuildScope scope(engine());
        paint = &make("paint").add<Set_Color>();
        // This entry fills index 0 so that the car under test lands on index 1, the key the skin
        // has written.
        paint->cars.push_back({"car0", std::make_shared<engine::Material>("car0"), textures("p0_", 3)});
        paint->cars.push_back({"car1", car_material, textures("p1_", 3)});
    }
    // No models are given to this component; its start step alone applies the stored value.
    run_frames(1);
    EXPECT_EQ(car_material->main_texture(), paint->cars[1].carTextures[1]);
}

TEST_F(Skin, RefusedChoicesAndAPlainIndexChange) {
    build();
    run_frames(1);
    const auto started_with = body->main_texture();  // skin 0: the absent key reads as 0
    // The second character has skins 0 to 2, so 3 is the first index refused.
    skin->SetTextureForCurrentCar(3);
    EXPECT_TRUE(logged("Invalid texture index for car.", engine::LogLevel::error));
    // Two characters exist, so 2 is past the end. No frame runs before the choice, otherwise
    // following the shown model would put the index back to 1.
    skin->currentCarIndex = 2;
    skin->SetTextureForCurrentCar(0);
    EXPECT_TRUE(logged("Invalid car index.", engine::LogLevel::error));
    EXPECT_FALSE(store().has_key("car_texture_1"));
    EXPECT_EQ(body->main_texture(), started_with);

    // With the model hidden, the next frame's check has nothing to follow and leaves the button's
    // index alone.
    characters[1]->set_active(false);
    store().set_int("car_texture_0", 1);
    skin->SetCurrentCarIndex(0);
    run_frames(1);  // no model shown: the index stays as the button set it
    EXPECT_EQ(skin->currentCarIndex, 0);
    // Skin 1 was stored for this character, yet skin 0 from the start step is still on: here
    // changing the index does not apply the stored skin, as it does for paint.
    EXPECT_EQ(skin->cars[0].carMaterial[0]->main_texture(), skin->cars[0].carTextures[0]);  // nothing applied
}

// "Other character": the next model comes out, alone, and a choice in the same frame goes to it.
TEST_F(Skin, OtherCharacterPutsTheNextModelOutAndTheChoiceGoesToIt) {
    build();
    run_frames(1);
    const struct {
        // Two models take turns, starting with 1 on show: the first switch wraps round to 0, the
        // next goes to 1, then 0 again.
        int out;     // the model on show after the switch
        int choice;  // skin chosen at once
    } turns[] = {{0, 1}, {1, 2}, {0, 0}};
    for (const auto& t : turns) {
        skin->show_next_model();
        EXPECT_TRUE(active(characters[t.out]));
        EXPECT_FALSE(active(characters[1 - t.out]));
        // No frame runs between switch and choice, so the choice cannot rely on the per-frame
        // check to find the new model.
        skin->SetTextureForCurrentCar(t.choice);
        EXPECT_EQ(stored("car_texture_" + std::to_string(t.out)), t.choice);
        EXPECT_EQ(skin->cars[t.out].carMaterial[0]->main_texture(), skin->cars[t.out].carTextures[t.choice]);
    }
    // The key of character 1 was written in the second turn and must survive the third, which went
    // to character 0.
    EXPECT_EQ(stored("car_texture_1"), 2);  // the second model kept its own choice

    characters[0]->set_active(false);  // none out: the first comes out
    skin->show_next_model();
    EXPECT_TRUE(active(characters[0]));
    engine().destroy(*characters[0]);  // a missing model is skipped
    // Lets the destruction go through, leaving no model on show and a gap at index 0 that the next
    // switch has to step over.
    run_frames(1);
    skin->show_next_model();
    EXPECT_TRUE(active(characters[1]));
    EXPECT_EQ(skin->currentCarIndex, 1);
}

TEST_F(Skin, AModelWithOneMaterialIsReportedAndStillTakesItsSkin) {
    build();
    // Changed before the first frame, so the start step already meets the short list.
    skin->cars[1].carMaterial = {body};
    run_frames(1);
    skin->SetTextureForCurrentCar(0);
    EXPECT_TRUE(logged("needs two materials", engine::LogLevel::error));
    // The missing second material is reported, but the one that exists is still set and the choice
    // is still stored.
    EXPECT_EQ(body->main_texture(), skin->cars[1].carTextures[0]);
    EXPECT_EQ(stored("car_texture_1"), 0);
}

// --- wheels

struct Wheels : GarageTest {
    Set_Wheels* wheels = nullptr;
    Objects     cars;
    // [car][position][set]
    std::vector<std::vector<Objects>> sets;
    // The four wheels each car comes with. They are hidden by disabling their renderers, while the
    // sets are switched as whole objects.
    std::vector<Objects>              stock;

    // Two cars with three wheel sets each; car `shown` is on show.
    void build(int shown) {
        engine::Engine::BuildScope scope(engine());
        cars   = models(2, shown);
        wheels = &make("garage").add<Set_Wheels>();
        for (int c = 0; c < 2; ++c) {
            Set_Wheels::CarTyreData data;
            sets.emplace_back();
            // The digits are car, position and set: wheel102 is car 1, position 0, set 2.
            for (int p = 0; p < 4; ++p) sets[c].push_back(objects("wheel" + std::to_string(c) + std::to_string(p), 3));
            data.tyre_1_prefab = sets[c][0];
            data.tyre_2_prefab = sets[c][1];
            data.tyre_3_prefab = sets[c][2];
            data.tyre_4_prefab = sets[c][3];
            stock.push_back(objects("stock" + std::to_string(c), 4));
            // Needed by stock_drawn, which asks for the renderer of each stock wheel.
            for (auto& s : stock[c]) s->add<engine::MeshRenderer>();
            data.tyre_Old = stock[c];
            // The list takes a copy of the data, so tests that shorten a wheel list later must
            // edit the component's own entry.
            wheels->cars.push_back(data);
        }
        wheels->activeplayer = cars;
    }
    // Which set of car c is shown at every position: -1 none, -2 mixed.
    int shown_set(int c) {
        int found = -1;
        for (int p = 0; p < 4; ++p) {
            int here = -1;
            // The first visible set gives its number and a second one turns it into -2. As built,
            // with three sets visible, the steps are 0, -2, -2.
            for (int k = 0; k < 3; ++k)
                if (active(sets[c][p][k])) here = here == -1 ? k : -2;
            // Position 0 sets the answer and the other three must agree with it, so one wheel left
            // behind makes the car read as mixed.
            if (p == 0) found = here;
            else if (here != found) return -2;
        }
        return found;
    }
    // One enabled renderer is enough for true, so false means that all four stock wheels are
    // hidden. It looks into each wheel and relies on none having been destroyed.
    bool stock_drawn(int c) {
        for (auto& s : stock[c])
            if (s->get<engine::MeshRenderer>()->enabled()) return true;
        return false;
    }
};

TEST_F(Wheels, StartDressesTheShownCarWithItsStoredSet) {
    store().set_int("car_tyre_1", 2);
    build(1);
    run_frames(1);
    EXPECT_EQ(Set_Wheels::Instance.get(), wheels);
    EXPECT_EQ(wheels->currentCarIndex, 1);
    EXPECT_EQ(shown_set(1), 2);
    EXPECT_FALSE(stock_drawn(1));
    EXPECT_EQ(shown_set(0), -2);  // the other car is left as built (all wheels shown)
    EXPECT_TRUE(stock_drawn(0));
}

TEST_F(Wheels, StartWritesTheReadValueBackAndFlushes) {
    // No choice is stored here: the absent key reads as 0, set 0 goes on the car, and the 0 is
    // written back.
    build(0);
    run_frames(1);
    EXPECT_EQ(stored("car_tyre_0"), 0);
    EXPECT_EQ(store().pending_changes(), 0u);
    EXPECT_EQ(shown_set(0), 0);
}

TEST_F(Wheels, ChoicesShowOneSetOrNoneAndAlwaysStore) {
    struct Case {
        int  tyre;
        int  shown;    // set expected on the car
        bool warning;  // "Invalid tyre index: " + tyre
    };
    // The car has sets 0 to 2. Numbers past the end, 3 and 5, mean no wheels and pass without a
    // word; a negative number has the same effect but also warns.
    for (const Case& c : {Case{1, 1, false}, Case{5, -1, false}, Case{3, -1, false}, Case{-2, -1, true}}) {
        SCOPED_TRACE(c.tyre);
        restart();
        // The build appends to both lists and then indexes them by car, so old entries would be
        // mixed with new ones.
        sets.clear();
        stock.clear();
        build(1);
        run_frames(1);
        wheels->SetTyresForCurrentCar(c.tyre);
        EXPECT_EQ(shown_set(1), c.shown);
        EXPECT_FALSE(stock_drawn(1));
        // The number is stored as given, even the negative one that drew a warning.
        EXPECT_EQ(stored("car_tyre_1"), c.tyre);
        EXPECT_EQ(store().pending_changes(), 0u);
        // Compares both ways: the warning must be there for -2 and absent for the other rows.
        EXPECT_EQ(logged("Invalid tyre index: " + std::to_string(c.tyre), engine::LogLevel::warning), c.warning);
    }
}

TEST_F(Wheels, AStoredInvalidSetLeavesTheCarWithoutWheelsAtStart) {
    // Read at start like a choice: the car ends up with neither a set nor its stock wheels, and -3
    // is written back unchanged.
    store().set_int("car_tyre_0", -3);
    build(0);
    run_frames(1);
    EXPECT_EQ(shown_set(0), -1);
    EXPECT_FALSE(stock_drawn(0));
    EXPECT_EQ(stored("car_tyre_0"), -3);
}

TEST_F(Wheels, ACarIndexWithoutWheelDataIsReportedAndOnlyStored) {
    build(-1);
    // With no car on show the current index is 0, so the start step puts set 0 on the first car.
    run_frames(1);
    // Two cars exist, so 4 has no entry. No frame is needed, as the next call uses the index
    // straight away.
    wheels->SetCurrentCarIndex(4);
    wheels->SetTyresForCurrentCar(1);
    EXPECT_TRUE(logged("no wheel data for car 4", engine::LogLevel::error));
    // The key is written although no wheel could change.
    EXPECT_EQ(stored("car_tyre_4"), 1);
    EXPECT_EQ(shown_set(0), 0);  // as the start step left it
}

TEST_F(Wheels, ShortListsAndDestroyedWheelsAreSkipped) {
    build(0);
    wheels->cars[0].tyre_2_prefab = {sets[0][1][0]};  // this position offers only set 0
    run_frames(1);
    // Removes the third position's wheel of set 1, the very set chosen below, and one stock wheel,
    // so both loops meet an empty reference.
    engine().destroy(*sets[0][2][1]);
    engine().destroy(*stock[0][0]);
    run_frames(1);
    wheels->SetTyresForCurrentCar(1);
    EXPECT_TRUE(active(sets[0][0][1]));
    // Set 1 is past the end of this position's one-entry list, so its only wheel is hidden and
    // nothing takes its place.
    EXPECT_FALSE(active(sets[0][1][0]));
    EXPECT_TRUE(active(sets[0][1][1]));  // not in the list: left as it was
    // Set 0 is hidden here even though the wheel that should replace it is gone; the fourth
    // position still gets its wheel.
    EXPECT_FALSE(active(sets[0][2][0]));
    EXPECT_TRUE(active(sets[0][3][1]));
    EXPECT_EQ(stored("car_tyre_0"), 1);
}

TEST_F(Wheels, WheelButtonsReachTheComponentByName) {
    build(0);
    run_frames(1);
    // A separate registry shows that the registration function alone makes the name available.
    engine::OperationRegistry ops;
    register_frontend_operations(ops);
    // Arguments travel as generic values; the 2 has to arrive as the integer set number.
    const engine::Value args[] = {engine::Value(2)};
    ops.call("Set_Wheels.SetTyresForCurrentCar", *wheels, args);
    EXPECT_EQ(shown_set(0), 2);
    EXPECT_EQ(stored("car_tyre_0"), 2);
}

// --- spoilers

struct Spoilers : GarageTest {
    Set_Spoiler* spoiler = nullptr;
    Objects      cars;
    std::vector<Objects> spoilers;

    void build(int shown) {
        engine::Engine::BuildScope scope(engine());
        cars    = models(2, shown);
        spoiler = &make("garage").add<Set_Spoiler>();
        for (int c = 0; c < 2; ++c) {
            // Both spoilers of each car start out visible, so a car the component has not touched
            // shows two.
            spoilers.push_back(objects("spoiler" + std::to_string(c), 2));
            spoiler->cars.push_back({"car", spoilers[c]});
        }
        spoiler->activeplayer = cars;
    }
};

TEST_F(Spoilers, StartShowsTheShownCarsStoredSpoilerAndWritesItBack) {
    store().set_int("car_spoiler_1", 1);
    build(1);
    run_frames(1);
    EXPECT_EQ(Set_Spoiler::Instance.get(), spoiler);
    // Stored spoiler 1 is the one left visible and spoiler 0 is hidden, so exactly one remains on
    // the car.
    EXPECT_FALSE(active(spoilers[1][0]));
    EXPECT_TRUE(active(spoilers[1][1]));
    EXPECT_TRUE(active(spoilers[0][0]));  // other cars are left alone
    EXPECT_EQ(store().pending_changes(), 0u);

    restart();
    // The build appends to this list and reads it back by car, so the entries from before the
    // restart must go.
    spoilers.clear();
    build(0);
    run_frames(1);
    EXPECT_EQ(stored("car_spoiler_0"), 0);  // absent key created with 0
}

TEST_F(Spoilers, AChoiceFollowsTheShownCarFirst) {
    build(0);
    run_frames(1);
    cars[0]->set_active(false);
    cars[1]->set_active(true);
    // Deliberately out of date: the second car is on show while the index names the first. The
    // choice has to look at the models itself, or it would be stored for car 0.
    spoiler->currentCarIndex = 0;
    spoiler->SetSpoilerForCurrentCar(1);  // runs before this frame's check
    EXPECT_EQ(spoiler->currentCarIndex, 1);
    EXPECT_TRUE(active(spoilers[1][1]));
    EXPECT_FALSE(active(spoilers[1][0]));
    EXPECT_EQ(stored("car_spoiler_1"), 1);
}

TEST_F(Spoilers, RefusedChoicesChangeNothing) {
    struct Case {
        int         car;
        int         spoiler;
        const char* message;
    };
    // Each car has two spoilers, so 2 is already past the end. Unlike the wheels, where such a
    // number means no set, it is refused.
    for (const Case& c : {Case{1, 2, "Invalid spoiler index."}, Case{1, 3, "Invalid spoiler index."},
                          Case{1, -1, "Invalid spoiler index."}, Case{2, 0, "Invalid car index."}}) {
        SCOPED_TRACE(c.spoiler);
        restart();
        spoilers.clear();
        // With no car on show, the choice cannot replace the index set by hand below.
        build(-1);
        run_frames(1);
        spoiler->currentCarIndex = c.car;
        spoiler->SetSpoilerForCurrentCar(c.spoiler);
        EXPECT_TRUE(logged(c.message, engine::LogLevel::error));
        // The start step writes back a key for the current car alone, so cars 1 and 2 have none
        // unless a refused choice stored it.
        EXPECT_FALSE(store().has_key("car_spoiler_" + std::to_string(c.car)));
        // Car 2 has no entry in the list, so there are no spoilers to look at for it.
        if (c.car < 2) {
            // Both are still visible as built; a choice that hid the old spoiler before checking
            // its index would fail here.
            EXPECT_TRUE(active(spoilers[c.car][0]));
            EXPECT_TRUE(active(spoilers[c.car][1]));
        }
    }
}

}  // namespace
