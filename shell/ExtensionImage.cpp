/*
 * Picks the sprite once, on waking, from the folder, the key and the session's language. Without a
 * session, a key or a matching sprite the template's picture stays.
 */
#include "shell/ExtensionImage.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "shell/SessionHub.h"

namespace app {

void ExtensionImage::Awake() {
    image = GetComponent<engine::Image>();
    const SessionHub* hub = SessionHub::Current();
    if (!hub) return;
    language = hub->LanguageIndex();
    if (key.empty()) return;
    // Changes the field itself, so path holds folder and key from here on; the language suffix
    // goes only into the local name.
    path += key;
    const std::string name = language == 1 ? path + "-en" : path;
    auto sprite = engine::Resources::LoadSprite(name);
    if (!sprite) {
        // A missing picture leaves the template's, which beats an empty box.
        engine::Debug::LogWarning("ExtensionImage: no sprite \"" + name + "\"");
        return;
    }
    if (image) image->sprite = std::move(sprite);
}

} // namespace app
