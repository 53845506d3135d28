#pragma once
// Declares the remote configuration entries and two notifications. Nothing fetches values,
// fills the map or raises the notifications: remote configuration is absent from the game.
#include <any>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class FirebaseRemoteConfigHandler : public engine::Component {
public:
    // One declared remote entry.
    struct remoteData {
        enum class Type : int { String = 0, Number = 1, Bool = 2 };
        std::string key;
        std::string value;
        std::string defaultvalue;
        Type        valueType = Type::String;
    };

    static engine::Ref<FirebaseRemoteConfigHandler> _instance;   // behind Instance(); nothing sets it
    std::vector<remoteData>                         RemoteData;  // the declared entries
    std::map<std::string, std::any>                 dict;        // store for fetched values
    static std::function<void()>                    RemoteConfigUpdated;    // nothing raises it
    static std::function<void()>                    RemoteConfigureFailed;  // nothing raises it
    bool                                            initialized = false;    // nothing sets it

    static engine::Ref<FirebaseRemoteConfigHandler> Instance() { return _instance; }

    // Status line: the engine log while the ad facade's DebugMode is set; errorLog has no effect.
    void PrintStatus(std::string _string, bool errorLog);
};
