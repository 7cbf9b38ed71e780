// The settings and names family.
#include "core.h"
#include "engine_settings.h"
#include "engine_values.h"

// Takes the settings text itself, where SaveZuvaSettings takes a path to write to.
ZV_EXPORT void LoadZuvaSettings(const char* settingsText) {
    ZV_ENGINE_LOCK;
    zv::readSettingsKeys(zv::textIn(settingsText));
}

ZV_EXPORT void SaveZuvaSettings(const char* path) {
    ZV_ENGINE_LOCK;
    zv::saveEngineSettings(zv::textIn(path));
}

ZV_EXPORT void SetBotsName(const char* name) {
    ZV_ENGINE_LOCK;
    zv::setBotsName(zv::textIn(name));
}

ZV_EXPORT void GetBotsName(char* buffer) {
    ZV_ENGINE_LOCK;
    zv::copyOut(buffer, zv::engineValues().botsName);
}

// Counts bytes without the closing zero: a name of 4 bytes gives 4 and needs a buffer of 5 in
// GetBotsName.
ZV_EXPORT int32_t GetBotsNameLength(void) {
    ZV_ENGINE_LOCK;
    return static_cast<int32_t>(zv::engineValues().botsName.size());
}

ZV_EXPORT void SetUsersName(const char* name) {
    ZV_ENGINE_LOCK;
    zv::setUsersName(zv::textIn(name));
}

// Returns an address instead of filling a buffer; the lock covers the fetching of that address,
// not the caller's reading.
ZV_EXPORT const char* GetUsersName(void) {
    ZV_ENGINE_LOCK;
    return zv::usersNameAddress();
}

ZV_EXPORT int32_t GetUsersNameLength(void) {
    ZV_ENGINE_LOCK;
    return static_cast<int32_t>(zv::engineValues().usersName.size());
}
