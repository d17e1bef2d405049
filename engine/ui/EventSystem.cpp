/*
 * Turns touch, mouse, wheel and Return input into calls on handler components. Update feeds one
 * pointer at a time through Press, Move and Release, and Click drives Press and Release directly.
 * Press raycasts once and remembers the targets for the up, click and drag events; Move and
 * Release send to those remembered objects. Raycasts walk the canvas hierarchies, collect hits
 * with their sorting keys and sort them topmost first. The press state lives in the members, so
 * Release must follow Press before another press can start cleanly.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RefList.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <string>

namespace engine {
namespace {

// Stored in pointer_ like a touch's finger id; Update compares it to tell whose press is in
// progress.
constexpr int mousePointer = -1;
constexpr int clickPointer = -2;

RefList<EventSystem>& Enabled() {
    static RefList<EventSystem> systems;
    return systems;
}

// The nearest object, from `element` upwards, with an enabled component of type T.
template <class T> SceneObject* Nearest(SceneObject* element) {
    for (Transform* t = element ? element->transform() : nullptr; t; t = t->parent())
        for (Component* component : t->gameObject()->GetComponents<Component>())
            if (dynamic_cast<T*>(component) && component->isActiveAndEnabled()) return t->gameObject();
    return nullptr;
}

// Calls every enabled component on the target that implements Handler, not just the first.
// Activity is tested at delivery because a target remembered since the press may have gone or been
// switched off by now.
template <class Handler, class Call> void Send(SceneObject* target, Call call) {
    if (!target || !target->activeInHierarchy()) return;
    for (Component* component : target->GetComponents<Component>())
        if (auto* handler = dynamic_cast<Handler*>(component); handler && component->isActiveAndEnabled())
            call(*handler);
}

// A point that cannot be brought into the element's local space counts as outside.
bool Contains(const RectTransform& element, Vector2 screenPoint) {
    Vector2 local;
    return RectTransform::ScreenPointToLocalPointInRectangle(element, screenPoint, local) &&
           element.rect().Contains(local);
}

// Whether screen points fall on the root canvas's elements: an overlay, or a camera-space canvas
// whose camera is drawing onto the screen (one drawing into a texture lays it out in the texture's
// pixels, and a camera that is off draws nothing).
bool OnScreen(const Canvas& root) {
    const Camera* camera = root.camera();
    return !camera || (camera->isActiveAndEnabled() && !camera->targetTexture);
}

// A raycast candidate with the keys that TopmostFirst sorts by.
struct Hit {
    SceneObject* element;
    bool overlay; // overlays lie over what cameras draw
    int sortingOrder;
    int sequence; // hierarchy order over all canvases
};

// Visits parents before children and earlier siblings before later ones, counting in a sequence
// shared by all canvases of the raycast. What is visited later gets a higher number and so wins
// when the other keys tie.
void CollectHits(SceneObject& element, bool overlay, int sortingOrder, Vector2 screenPoint, int& sequence,
                 std::vector<Hit>& hits) {
    // The walk has already passed the ancestors below the canvas, so the element's own flag is
    // enough; an inactive element hides its whole subtree.
    if (!element.activeSelf()) return;
    if (const Canvas* canvas = element.GetComponent<Canvas>()) {
        // A disabled nested canvas cuts off everything below it. An enabled one changes the order
        // for its own subtree only, since sortingOrder is passed by value.
        if (!canvas->enabled()) return;
        sortingOrder = canvas->sortingOrder;
    }
    ++sequence;
    for (const Graphic* graphic : element.GetComponents<Graphic>()) {
        if (graphic->enabled() && graphic->raycastTarget && Contains(graphic->rectTransform(), screenPoint)) {
            hits.push_back({&element, overlay, sortingOrder, sequence});
            // One hit per element, however many of its graphics contain the point.
            break;
        }
    }
    const Transform& t = *element.transform();
    for (int i = 0; i < t.childCount(); ++i)
        CollectHits(*t.GetChild(i)->gameObject(), overlay, sortingOrder, screenPoint, sequence, hits);
}

// The elements of `canvas`, which is drawn and laid out as its root canvas says.
void CollectHits(const Canvas& canvas, Vector2 screenPoint, int& sequence, std::vector<Hit>& hits) {
    const Canvas* root = &canvas;
    // Keeps the last canvas met on the way up, which is the outermost.
    for (const Transform* above = canvas.transform()->parent(); above; above = above->parent())
        if (const Canvas* outer = above->GetComponent<Canvas>()) root = outer;
    if (OnScreen(*root))
        CollectHits(*canvas.gameObject(), !root->camera(), canvas.sortingOrder, screenPoint, sequence, hits);
}

std::vector<SceneObject*> TopmostFirst(std::vector<Hit> hits) {
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        // An overlay of order 0 comes before a camera canvas of order 5; within one kind, order 2
        // comes before 1, then sequence 7 before 3. No two hits of a raycast share a sequence, so
        // there are no ties for the unstable sort to shuffle.
        if (a.overlay != b.overlay) return a.overlay;
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder > b.sortingOrder : a.sequence > b.sequence;
    });
    std::vector<SceneObject*> elements;
    for (const Hit& hit : hits)
        elements.push_back(hit.element);
    return elements;
}

SceneObject* Topmost(Vector2 screenPoint) {
    const auto hits = EventSystem::RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

// The element counts as within itself, so a hit on the ancestor or on anything below it passes.
bool IsWithin(const SceneObject* element, const SceneObject* ancestor) {
    for (const Transform* t = element ? element->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

// The first touch, else the mouse.
Vector2 PointerPosition() {
    return Input::touchCount() > 0 ? Input::GetTouch(0).position : Input::mousePosition();
}

} // namespace

EventSystem* EventSystem::current() {
    const auto systems = Enabled().Get();
    return systems.empty() ? nullptr : systems.back();
}

std::vector<SceneObject*> EventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<Hit> hits;
    int sequence = 0;
    for (const Canvas* canvas : Canvas::RootCanvases())
        CollectHits(*canvas, screenPoint, sequence, hits);
    return TopmostFirst(std::move(hits));
}

std::vector<SceneObject*> EventSystem::RaycastAll(const Canvas& canvas, Vector2 screenPoint) {
    std::vector<Hit> hits;
    int sequence = 0;
    if (canvas.isActiveAndEnabled()) CollectHits(canvas, screenPoint, sequence, hits);
    return TopmostFirst(std::move(hits));
}

bool EventSystem::IsPointerOverGameObject() {
    return Topmost(PointerPosition()) != nullptr;
}

bool EventSystem::Click(SceneObject* element) {
    if (!element || !element->activeInHierarchy()) {
        Debug::LogError("EventSystem: cannot click " +
                        (element ? "the inactive \"" + element->name + "\"" : std::string("nothing")));
        return false;
    }
    const auto corners = RectTransform::Of(*element).GetWorldCorners();
    const Vector2 centre = (static_cast<Vector2>(corners[0]) + static_cast<Vector2>(corners[2])) / 2;
    // Asked before the press, because the handlers may move or hide the element. The events are
    // sent even when it is covered, and then go to whatever lies on top.
    const bool reached = IsWithin(Topmost(centre), element);
    Press(centre, clickPointer);
    Release(centre);
    return reached;
}

void EventSystem::OnEnable() {
    Enabled().Add(this);
}

void EventSystem::OnDisable() {
    Enabled().Remove(this);
    // Drops a press in progress, so enabling again does not resume in the middle of a drag.
    pressed_ = false;
    dragging_ = false;
}

void EventSystem::Update() {
    if (Input::GetKeyDown(KeyCode::Return))
        Send<ISubmitHandler>(Nearest<ISubmitHandler>(selected_.get()),
                             [](ISubmitHandler& h) { h.OnSubmit(); });
    if (const float wheel = Input::GetAxis("Mouse ScrollWheel"); wheel != 0) {
        PointerEventData data = EventAt(Input::mousePosition());
        data.scrollDelta = wheel;
        Send<IScrollHandler>(Nearest<IScrollHandler>(Topmost(data.position)),
                             [&](IScrollHandler& h) { h.OnScroll(data); });
    }
    if (Input::touchCount() > 0) {
        const Touch touch = Input::GetTouch(0);
        // False when another pointer holds the press or none is held; this touch's movement is
        // then ignored.
        const bool mine = pressed_ && pointer_ == touch.fingerId;
        switch (touch.phase) {
        case TouchPhase::Began:
            Press(touch.position, touch.fingerId);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (mine) Move(touch.position);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (!mine) // began and ended within the frame
                Press(touch.position, touch.fingerId);
            Release(touch.position);
            break;
        }
        // While there is a touch, the mouse button is not read.
        return;
    }
    const Vector2 mouse = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) Press(mouse, mousePointer);
    // Leaves a press that a touch began alone. A mouse button that went down and up within one
    // frame was pressed just above and is released below.
    if (!pressed_ || pointer_ != mousePointer) return;
    if (Input::GetMouseButtonUp(0))
        Release(mouse);
    else
        Move(mouse);
}

void EventSystem::Press(Vector2 position, int pointer) {
    if (pressed_) { // the earlier press lost its release: end it, without a click
        // Without this, Release could find the old target still under lastPosition_ and send a
        // click.
        clickTarget_ = nullptr;
        Release(lastPosition_);
    }
    pressed_ = true;
    dragging_ = false;
    pointer_ = pointer;
    // Setting lastPosition_ here gives the pointer-down event a delta of zero.
    pressPosition_ = lastPosition_ = position;

    SceneObject* hit = Topmost(position);
    selected_ = Nearest<Selectable>(hit);
    upTarget_ = Nearest<IPointerUpHandler>(hit);
    clickTarget_ = Nearest<IPointerClickHandler>(hit);
    // The object with IDragHandler also receives the begin and end events; handlers for those on
    // other objects are not called. It stays the target when the pointer leaves it.
    dragTarget_ = Nearest<IDragHandler>(hit);
    const PointerEventData data = EventAt(position);
    Send<IPointerDownHandler>(Nearest<IPointerDownHandler>(hit),
                              [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::Move(Vector2 position) {
    // Built before lastPosition_ changes, otherwise the delta would be zero.
    const PointerEventData data = EventAt(position);
    lastPosition_ = position;
    // Measured straight from the press point, not along the path: from (100, 100), reaching (106,
    // 108) is exactly 10 pixels and begins the drag.
    if (!dragging_ && dragTarget_ && Vector2::Distance(position, pressPosition_) >= dragThreshold) {
        dragging_ = true;
        clickTarget_ = nullptr; // a drag is no tap
        Send<IBeginDragHandler>(dragTarget_.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    }
    // Also runs on the move that begins the drag, so OnBeginDrag is followed at once by OnDrag
    // with the same data.
    if (dragging_ && (data.delta.x != 0 || data.delta.y != 0))
        Send<IDragHandler>(dragTarget_.get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Release(Vector2 position) {
    // Applies the last movement first, which may still begin a drag and so cancel the click. It
    // also updates lastPosition_, so the up, click and end events carry a zero delta.
    Move(position);
    pressed_ = false;
    const PointerEventData data = EventAt(position);
    Send<IPointerUpHandler>(upTarget_.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Compares the nearest click handlers rather than the elements hit, so pressing a button's
    // label and releasing on its background is still a click.
    if (clickTarget_ && Nearest<IPointerClickHandler>(Topmost(position)) == clickTarget_.get())
        Send<IPointerClickHandler>(clickTarget_.get(),
                                   [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (dragging_) Send<IEndDragHandler>(dragTarget_.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    dragging_ = false;
}

PointerEventData EventSystem::EventAt(Vector2 position) const {
    return {position, pressPosition_, position - lastPosition_};
}

} // namespace engine
