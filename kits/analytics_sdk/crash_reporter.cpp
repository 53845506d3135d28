/*
 * Writes a JSON report when the process terminates, then passes control to the earlier terminate
 * handler. Each reporter's flag says whether it asked for this, while the handler's state sits in
 * one process-wide TerminateHook: switching the setting on fills it, report_and_terminate() copies
 * from it, and restore_previous_handler() undoes it. The reporter's mutex is released before the
 * hook's is taken, so the two are not held together.
 */
#include "kits/analytics_sdk/crash_reporter.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "engine/core/app_statics.h"
#include "engine/core/file_access.h"
#include "engine/core/log.h"
#include "engine/store/data_dir.h"
#include "kits/analytics_sdk/install.h"

namespace kits::analytics_sdk {

namespace {

// The terminate handler cannot carry state, so the installed reporter's folder and the handler
// it replaced live here for the app run.
struct TerminateHook {
    std::mutex            mutex;
    std::filesystem::path folder;
    // May be null even while the hook is in place, so installed, not this pointer, tells whether
    // there is a handler to put back.
    std::terminate_handler previous = nullptr;
    bool                  installed = false;
};

TerminateHook& hook() {
    static TerminateHook h;
    return h;
}

void restore_previous_handler() {
    auto& h = hook();
    std::lock_guard lock(h.mutex);
    if (!h.installed) return;
    std::set_terminate(h.previous);
    h.installed = false;
    h.folder.clear();
}

engine::AppStatic reset_hook{[] { restore_previous_handler(); }};

std::string demangled(const char* name) {
    if (!name) return "unknown";
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence free as the deleter. "St13runtime_error"
    // becomes "std::runtime_error"; a name it cannot read is returned unchanged.
    std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(name);
}

std::string exception_type() {
#ifdef __EMSCRIPTEN__
    // The browser build's exception runtime does not name the current exception; a caught
    // standard exception still knows its own type.
    if (std::exception_ptr error = std::current_exception()) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return demangled(typeid(e).name());
        } catch (...) {
        }
    }
    return "unknown";
#else
    // Names thrown values of any type, not just standard exceptions: throw 42 gives "int".
    const std::type_info* type = abi::__cxa_current_exception_type();
    return type ? demangled(type->name()) : "unknown";
#endif
}

std::string exception_message(std::exception_ptr error) {
    if (!error) return "";
    try {
        // Rethrowing is the way to reach the object behind an exception_ptr; anything not derived
        // from std::exception has no what() and yields an empty message.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "";
    }
}

nlohmann::json stack_summary() {
    void* frames[48];
    const int count = ::backtrace(frames, 48);
    nlohmann::json stack = nlohmann::json::array();
    // The strings lie inside the one malloc'd block, so only the block is freed. If it could not
    // be allocated, each frame is written as "?".
    std::unique_ptr<char*, decltype(&std::free)> symbols(::backtrace_symbols(frames, count), &std::free);
    for (int i = 0; i < count; ++i) stack.push_back(symbols ? std::string(symbols.get()[i]) : std::string("?"));
    return stack;
}

[[noreturn]] void report_and_terminate() {
    std::filesystem::path folder;
    std::terminate_handler previous = nullptr;
    {
        auto& h = hook();
        std::lock_guard lock(h.mutex);
        // Copied out so that the lock is gone before the report is written and the previous
        // handler runs.
        folder   = h.folder;
        previous = h.previous;
    }
    if (!folder.empty()) CrashReporter::write_report(folder, std::current_exception());
    // The comparison prevents endless recursion into this function; the abort below covers a null
    // or returning previous handler, as a terminate handler must not return.
    if (previous && previous != &report_and_terminate) previous();
    std::abort();
}

}  // namespace

CrashReporter::CrashReporter(engine::Engine& engine) : engine_(engine) {}

CrashReporter::~CrashReporter() {
    // A reporter whose setting is off leaves the process-wide handler alone.
    if (reports_uncaught_exceptions_as_fatal()) restore_previous_handler();
}

CrashReporter& CrashReporter::current() {
    engine::Engine& engine = engine::Engine::current();
    if (auto* reporter = engine.service<CrashReporter>()) return *reporter;
    engine::log_warning("Crash reporter used before kits::analytics_sdk::install(); installing it now");
    install(engine);
    return *engine.service<CrashReporter>();
}

std::filesystem::path CrashReporter::report_folder() const {
    const auto& data = engine_.config().data_dir;
    return (data.empty() ? engine::default_data_dir() : data) / kReportFolder;
}

void CrashReporter::set_report_uncaught_exceptions_as_fatal(bool on) {
    {
        std::lock_guard lock(mutex_);
        if (fatal_ == on) return;
        fatal_ = on;
    }
    if (!on) return restore_previous_handler();
    auto& h = hook();
    std::lock_guard lock(h.mutex);
    h.folder = report_folder();
    // With the hook already in place only the folder changes; a second set_terminate would return
    // report_and_terminate itself and lose the real previous handler.
    if (!h.installed) {
        h.previous  = std::set_terminate(&report_and_terminate);
        h.installed = true;
    }
}

bool CrashReporter::reports_uncaught_exceptions_as_fatal() const {
    std::lock_guard lock(mutex_);
    return fatal_;
}

std::filesystem::path CrashReporter::write_report(const std::filesystem::path& folder, std::exception_ptr error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const long long now = std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::system_clock::now().time_since_epoch()).count();
    // exception_type() looks at the exception being handled, not at error, so call this from a
    // catch block or the terminate handler for type and message to agree.
    nlohmann::json report = {{"fatal", true},
                             {"type", error ? exception_type() : std::string("none")},
                             {"message", exception_message(error)},
                             {"stack", stack_summary()},
                             {"time", now}};
    // Time 1700000000 and process 42 give crash-1700000000-42.json; the process id keeps apart
    // processes that crash in the same second.
    const auto path = folder / ("crash-" + std::to_string(now) + "-" + std::to_string(::getpid()) + ".json");
    std::ofstream out;
    std::string   why_not;  // a report is best effort: no file, no report
    if (!engine::open_for_writing(out, path, std::ios::trunc, why_not)) return {};
    out << report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out.flush();
    return out ? path : std::filesystem::path{};
}

}  // namespace kits::analytics_sdk
