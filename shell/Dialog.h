#pragma once

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Button;
class Text;
} // namespace engine

namespace app {

// The opening and closing every dialog and toast shares.
class Dialog {
  public:
    // Builds the template as the last child of parent, keeping its local layout, and returns the
    // component T on its root; null, with an error, when the template is missing or lacks T.
    template <class T> static T* Open(std::string_view path, engine::Transform* parent) {
        engine::SceneObject* root = engine::Resources::Instantiate(path, parent);
        if (!root) return nullptr;
        root->transform()->SetAsLastSibling();
        T* dialog = root->GetComponent<T>();
        if (!dialog) {
            engine::Debug::LogError("Dialog: the template \"" + std::string(path) +
                                    "\" has no dialog on its root");
            engine::Destroy(root);
        }
        return dialog;
    }

    // A part of the dialog by object name; null, with an error, when the template lacks it.
    template <class T> static T* Part(const engine::Component& dialog, std::string_view name) {
        engine::SceneObject* found = dialog.gameObject()->Find(name);
        T* part = found ? found->GetComponentInChildren<T>(true) : nullptr;
        if (!part)
            engine::Debug::LogError("Dialog: \"" + dialog.gameObject()->name + "\" has no part \"" +
                                    std::string(name) + "\"");
        return part;
    }

    // Wires the named button's click to handler; the button, or null when it is missing.
    static engine::Button* Wire(engine::Component& dialog, std::string_view name,
                                std::function<void()> handler);
    // Shows text on the first label at or under the named part, when there is one.
    static void Fill(const engine::Component& dialog, std::string_view name, const std::string& text);
    // Calls callback when one was given, then destroys the dialog's whole object.
    static void Close(engine::Component& dialog, const std::function<void()>& callback);
};

} // namespace app
