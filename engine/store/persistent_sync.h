#pragma once
// The browser build keeps the data folder in the browser's persistent storage (the page mounts
// it before the game starts); writes land in memory until they are synced. request_persistent_sync
// asks the page to write them through; on the desktop, where files are already on disk, it does
// nothing.
namespace engine {

void request_persistent_sync();

}  // namespace engine
