/*
 * Sends an analytics event as a name with one key and value; the shorter overload supplies the
 * event's own value.
 */
#include "game/state/game_keys.h"

#include <map>
#include <string>

#include "engine/platform/analytics.h"

void sendAnalyticsEvent(const AnalyticsEvent& event) { sendAnalyticsEvent(event, event.value); }

void sendAnalyticsEvent(const AnalyticsEvent& event, std::string_view value) {
    eng::Analytics::customEvent(event.name, {{std::string(event.key), std::string(value)}});
}
