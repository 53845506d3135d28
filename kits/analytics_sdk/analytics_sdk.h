#pragma once
// The simulated analytics SDK and crash reporter in one include.
//   install.h            install(engine): the services of one app run
//   analytics.h          dependency check, default app, collection, user properties, time-out,
//                        events, history and the event file
//   dependency_status.h  the check's result
//   crash_reporter.h     uncaught exceptions reported as fatal
#include "kits/analytics_sdk/analytics.h"
#include "kits/analytics_sdk/app.h"
#include "kits/analytics_sdk/crash_reporter.h"
#include "kits/analytics_sdk/dependency_status.h"
#include "kits/analytics_sdk/install.h"
