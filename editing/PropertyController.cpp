/*
 * Runs the property panel that scales and brightens a placed product. ShowFor builds a click
 * catcher and the panel, sets the sliders from the product's record, works out the product's scale
 * at 100 % and only then attaches the listeners. Slider movement goes through Live to Apply, which
 * changes the selected product and the record; a finished drag or a reset button goes through
 * Released, which makes an undo record that calls Apply again. All callbacks of one opening share
 * one Opening, which outlives the panel as long as an undo record holds it.
 */
#include "editing/PropertyController.h"

#include "editing/BrightnessUnit.h"
#include "editing/EditRecords.h"
#include "editing/ProductsController.h"
#include "editing/ProductsInfo.h"
#include "editing/PropertyControllerClick.h"
#include "editing/SliderChangedBase.h"
#include "engine/core/Debug.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/resources/Resources.h"
#include "shell/UIRoot.h"

#include <memory>
#include <string>
#include <utility>

namespace app {
namespace {

// Names the slider a callback serves. In the product's local scale Length is x, Heigth is y and
// Width is z, while Scale covers all three.
enum class Row { Scale, Length, Width, Heigth, Brightness };

// What one opening works on, shared by its live callbacks and by the undo records it makes: the
// product's record and its local scale at 100 % in every field.
struct Opening {
    // The same object that the product's ProductsInfo holds, so what Apply writes is at once the
    // product's own data.
    std::shared_ptr<ProductItemData> record;
    engine::Vector3 base;
};

float Factor(int percent) {
    return static_cast<float>(percent) / 100;
}

// A stored percentage of 0 (a draft or a server may hold one) would divide by zero and spread NaN
// into the saved design; it counts as unchanged.
float Divisor(int percent) {
    return Factor(percent == 0 ? PropertyController::kUnchangedSize : percent);
}

// The row's value on the product, by the opening's base factors; the record keeps the whole number.
void Apply(const Opening& opening, Row row, engine::Transform* product, float value) {
    // A live change arrives with null when nothing is selected.
    if (!product) return;
    // The opening is const, but that fixes only the pointer in it; the record it points to stays
    // writable.
    ProductItemData& r = *opening.record;
    // A slider at 87.6 scales the product by 0.876 and stores 87.
    const int whole = static_cast<int>(value);
    // Brightness leaves before the size code, so it touches neither the footprint nor the local
    // scale.
    if (row == Row::Brightness) {
        for (BrightnessUnit* unit : product->gameObject()->GetComponentsInChildren<BrightnessUnit>(true))
            unit->SetBrightness(whole);
        r.Brightness = whole;
        return;
    }
    // The footprint's distance to the wall comes from the record's values before this change.
    if (ProductsController* controller = ProductsController::Instance();
        controller && controller->CurrentProduct() == product)
        controller->SetCurrentProduct_Size(r.Size);
    const engine::Vector3& base = opening.base;
    const float k = value / 100;
    // Starts from the present scale, so a row for one axis leaves the other two as they are.
    engine::Vector3 scale = product->localScale;
    switch (row) {
    case Row::Scale:
        // Each axis is rebuilt from the base and not from the present scale, so rounding does not
        // pile up over a drag. With base.x 2, Length 50 and a value of 120, x becomes 2 * 0.5 *
        // 1.2 = 1.2.
        scale = {base.x * Factor(r.Length) * k, base.y * Factor(r.Heigth) * k, base.z * Factor(r.Width) * k};
        r.Scale = whole;
        break;
    case Row::Length:
        // The overall Scale must be multiplied in again, as the base is free of it: base.x 2,
        // Scale 120 and a value of 80 give 2 * 1.2 * 0.8 = 1.92.
        scale.x = base.x * Factor(r.Scale) * k;
        r.Length = whole;
        break;
    case Row::Width:
        scale.z = base.z * Factor(r.Scale) * k;
        r.Width = whole;
        break;
    case Row::Heigth:
        scale.y = base.y * Factor(r.Scale) * k;
        r.Heigth = whole;
        break;
    // Handled and returned above; the case is here so that the switch names every row.
    case Row::Brightness:
        break;
    }
    product->localScale = scale;
}

// Looked up at each call, so the callbacks need not hold a product pointer that could go stale.
// Null without a controller or a selection.
engine::Transform* Selected() {
    const ProductsController* controller = ProductsController::Instance();
    return controller ? controller->CurrentProduct() : nullptr;
}

PropertyController::LiveAction Live(std::shared_ptr<const Opening> opening, Row row) {
    return [opening = std::move(opening), row](float value) { Apply(*opening, row, Selected(), value); };
}

// A finished change of a loaded selection becomes one undo record, a release that changed nothing too.
PropertyController::ChangedAction Released(std::shared_ptr<const Opening> opening, Row row,
                                           std::string description) {
    return [opening = std::move(opening), row, description = std::move(description)](int oldValue,
                                                                                     int newValue) {
        engine::Transform* product = Selected();
        // Edits of a product that is still loading are applied live but leave no undo record.
        if (!product || ProductsController::IsLoading(*product)) return;
        // The record gets both values and a function that puts a value on the product it is given.
        // That function captures the opening, so the base factors stay available after the panel
        // is closed.
        RecordScaleChange(product, oldValue, newValue, description,
                          [opening, row](engine::Transform* changed, int value) {
                              Apply(*opening, row, changed, static_cast<float>(value));
                          });
    };
}

// Decides by the record's category codes whether the product may be stretched along single axes;
// for others the toggle that uncovers those rows stays hidden.
bool HasAxisRows(const ProductItemData& record) {
    return record.classify == "8" || record.third_classify == "byrs_cl" ||
           record.third_classify == "byrs_qp" || record.third_classify == "qtzs_fuzhugongju";
}

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

} // namespace

// Returns null when the template cannot be made or lacks this component; in the second case the
// useless object is destroyed so that it does not stay on screen.
PropertyController* PropertyController::Show(engine::Transform* parent) {
    engine::SceneObject* object = engine::Resources::Instantiate(kTemplate, parent);
    auto* panel = object ? object->GetComponent<PropertyController>() : nullptr;
    if (!panel) {
        engine::Debug::LogError("PropertyController: no panel could be made from \"" +
                                std::string(kTemplate) + "\"");
        if (object) engine::Destroy(object);
    }
    return panel;
}

// Opens the panel for a product that has a record. On any failure it returns null and leaves the
// edit panel as it was.
PropertyController* PropertyController::ShowFor(engine::Transform& product) {
    const auto* info = product.GetComponent<ProductsInfo>();
    if (!info || !info->productItemData) {
        engine::Debug::LogError("PropertyController: the product " + product.gameObject()->name +
                                " has no record");
        return nullptr;
    }
    const std::shared_ptr<ProductItemData> record = info->productItemData;
    ProductsController* controller = ProductsController::Instance();
    engine::Ref<engine::SceneObject> editPanel = controller ? controller->panal_ProductsController : nullptr;
    UIRoot* root = UIRoot::Instance();
    engine::Transform* parent = root ? root->Center.get() : nullptr;

    PropertyControllerClick* catcher = PropertyControllerClick::Show(parent);
    // A panel is made only when there is a catcher, because the catcher's callback is what
    // destroys the panel and brings the edit panel back.
    PropertyController* panel = catcher ? Show(parent) : nullptr;
    if (!panel) {
        if (catcher) engine::Destroy(catcher->gameObject());
        return nullptr;
    }
    // Hidden only now that both objects exist, since no callback would show it again after a
    // failed opening.
    SetShown(editPanel, false);
    // Both objects are held by Ref and tested, as either may be gone by the time the callback
    // runs.
    catcher->AddCallback([editPanel, self = engine::Ref<PropertyController>(panel)] {
        SetShown(editPanel, true);
        if (self) engine::Destroy(self->gameObject());
    });
    const ProductItemData& r = *record;
    // Must come before the listeners are added; otherwise setting the opening values could run
    // Apply while they are being filled in.
    panel->InitValue(r.Scale, r.Length, r.Width, r.Heigth, r.Brightness);
    panel->SetPanelToggle(HasAxisRows(r));

    const engine::Vector3 now = product.localScale;
    // Takes the stored percentages out of the present scale. With localScale.x 1.2, Scale 120 and
    // Length 50, base.x is 1.2 / 1.2 / 0.5 = 2, and Apply multiplies the same factors back in.
    const float scale = Divisor(r.Scale);
    auto opening = std::make_shared<const Opening>(
        Opening{record,
                {now.x / scale / Divisor(r.Length), now.y / scale / Divisor(r.Heigth),
                 now.z / scale / Divisor(r.Width)}});
    panel->AddScaleListener(Live(opening, Row::Scale));
    panel->AddLengthListener(Live(opening, Row::Length));
    panel->AddWidthListener(Live(opening, Row::Width));
    panel->AddHeigthListener(Live(opening, Row::Heigth));
    panel->AddBrightnessListener(Live(opening, Row::Brightness));
    // The description goes into the undo record along with the two values.
    panel->AddScaleChangedListener(Released(opening, Row::Scale, "调整缩放操作"));
    panel->AddLenghtChangedListener(Released(opening, Row::Length, "长度缩放操作"));
    panel->AddWidthChangedListener(Released(opening, Row::Width, "宽度缩放操作"));
    panel->AddHeigthChangedListener(Released(opening, Row::Heigth, "高度缩放操作"));
    panel->AddBrightnessChangedListener(Released(opening, Row::Brightness, "亮度调节操作"));
    return panel;
}

// Binds the widgets by name and wires the buttons and the toggle. A missing row is logged and
// leaves its fields empty, which the later methods test for, so the rest of the panel still works.
void PropertyController::Awake() {
    // The rows sit under the second child, hence the check for at least two children.
    engine::Transform* rows = transform()->childCount() > 1 ? transform()->GetChild(1) : nullptr;
    const auto row = [rows](std::string_view name) -> engine::SceneObject* {
        engine::SceneObject* found = rows ? rows->gameObject()->Find(name) : nullptr;
        if (!found)
            engine::Debug::LogError("PropertyController: the template has no row " + std::string(name));
        return found;
    };
    const auto bind = [](engine::SceneObject* object, engine::Ref<engine::Slider>& slider,
                         engine::Ref<engine::Button>& button) {
        if (!object) return;
        slider = object->GetComponentInChildren<engine::Slider>(true);
        button = object->GetComponentInChildren<engine::Button>(true);
    };
    Panel_Toggle = row("Panel_Toggle");
    Panel_Scale = row("Panel_Scale");
    Panel_Length = row("Panel_Length");
    Panel_Width = row("Panel_Width");
    Panel_Heigth = row("Panel_Heigth");
    Panel_Brightness = row("Panel_Brightness");
    bind(Panel_Scale.get(), Slider_Scale, Button_Scale);
    bind(Panel_Length.get(), Slider_Length, Button_Length);
    bind(Panel_Width.get(), Slider_Width, Button_Width);
    bind(Panel_Heigth.get(), Slider_Heigth, Button_Heigth);
    bind(Panel_Brightness.get(), Slider_Brightness, Button_Brightness);
    if (Panel_Toggle) ScaleToggle = Panel_Toggle->GetComponentInChildren<engine::Toggle>(true);
    if (ScaleToggle) {
        if (engine::SceneObject* icon = ScaleToggle->gameObject()->Find("Image_Icon"))
            ToggleImage = icon->GetComponent<engine::Image>();
        if (engine::SceneObject* label = ScaleToggle->gameObject()->Find("Text"))
            ToggleText = label->GetComponent<engine::Text>();
    }

    const engine::Ref<PropertyController> self(this);
    // Takes pointers to members, not their values: the release actions are set only after Awake,
    // so the handler has to read them at the click. The outer lambda runs only within Awake and
    // may refer to self, while the stored handler copies it.
    const auto reset = [&self](const engine::Ref<engine::Button>& button,
                               engine::Ref<engine::Slider> PropertyController::*slider,
                               ChangedAction PropertyController::*release, int unchanged) {
        if (button)
            button->onClick.Add([self, slider, release, unchanged] {
                if (self) Reset(self.get()->*slider, self.get()->*release, unchanged);
            });
    };
    reset(Button_Scale, &PropertyController::Slider_Scale, &PropertyController::scaleChangedaction_reset,
          kUnchangedSize);
    reset(Button_Length, &PropertyController::Slider_Length, &PropertyController::lenghtChangedaction_reset,
          kUnchangedSize);
    reset(Button_Width, &PropertyController::Slider_Width, &PropertyController::widthChangedaction_reset,
          kUnchangedSize);
    reset(Button_Heigth, &PropertyController::Slider_Heigth, &PropertyController::heigthChangedaction_reset,
          kUnchangedSize);
    reset(Button_Brightness, &PropertyController::Slider_Brightness,
          &PropertyController::brightnessChangedaction_reset, kUnchangedBrightness);
    if (ScaleToggle)
        ScaleToggle->onValueChanged.Add([self](bool on) {
            if (self) self->OnToggleValueChange(on);
        });
    // Sets the starting state directly, without waiting for a toggle event: the Scale row is shown
    // and the axis rows are hidden.
    OnToggleValueChange(false);
}

// Puts a slider back to its unchanged value, reporting the step to the release action as if the
// handle had been dragged there.
void PropertyController::Reset(const engine::Ref<engine::Slider>& slider, const ChangedAction& release,
                               int unchanged) {
    if (!slider) return;
    const int value = static_cast<int>(slider->value());
    // Called before the slider moves, so the undo record is made ahead of the change. A slider
    // already at the unchanged value makes no record, unlike a handle released where it started.
    if (release && value != unchanged) release(value, unchanged);
    slider->SetValue(static_cast<float>(unchanged));
}

void PropertyController::InitValue(int scale, int length, int width, int heigth, int brightness) {
    const std::pair<engine::Slider*, int> values[] = {{Slider_Scale.get(), scale},
                                                      {Slider_Length.get(), length},
                                                      {Slider_Width.get(), width},
                                                      {Slider_Heigth.get(), heigth},
                                                      {Slider_Brightness.get(), brightness}};
    // Sliders that Awake could not bind are skipped.
    for (const auto& [slider, value] : values)
        if (slider) slider->SetValue(static_cast<float>(value));
}

// Touches only the toggle's row. With it hidden the user cannot switch, so the panel stays with
// the single Scale row that Awake set up.
void PropertyController::SetPanelToggle(bool enable) {
    SetShown(Panel_Toggle, enable);
}

void PropertyController::AddListener(const engine::Ref<engine::Slider>& slider, LiveAction action) {
    if (slider && action) slider->onValueChanged.Add(std::move(action));
}

// Hands the action to two users: the component on the slider's handle, for the end of a drag, and
// the kept member, for the reset button. If the handle is not found, the reset button still gets
// its action.
void PropertyController::AddChangedListener(const engine::Ref<engine::Slider>& slider, ChangedAction& keep,
                                            ChangedAction action) {
    engine::SceneObject* area = slider ? slider->gameObject()->Find("Handle Slide Area") : nullptr;
    SliderChangedBase* handle = area ? area->GetComponentInChildren<SliderChangedBase>(true) : nullptr;
    // Copied here and moved on the next line; in the other order the handle would get an emptied
    // function.
    if (handle) handle->valChangedAction = action;
    keep = std::move(action);
}

// The live adders differ only in the slider they pick. Each call adds one more listener, so
// calling one twice would apply a change twice.
void PropertyController::AddScaleListener(LiveAction action) {
    AddListener(Slider_Scale, std::move(action));
}
void PropertyController::AddLengthListener(LiveAction action) {
    AddListener(Slider_Length, std::move(action));
}
void PropertyController::AddWidthListener(LiveAction action) {
    AddListener(Slider_Width, std::move(action));
}
void PropertyController::AddHeigthListener(LiveAction action) {
    AddListener(Slider_Heigth, std::move(action));
}
void PropertyController::AddBrightnessListener(LiveAction action) {
    AddListener(Slider_Brightness, std::move(action));
}

// Unlike the live adders, these assign the action, so a second call replaces the first.
void PropertyController::AddScaleChangedListener(ChangedAction action) {
    AddChangedListener(Slider_Scale, scaleChangedaction_reset, std::move(action));
}
void PropertyController::AddLenghtChangedListener(ChangedAction action) {
    AddChangedListener(Slider_Length, lenghtChangedaction_reset, std::move(action));
}
void PropertyController::AddWidthChangedListener(ChangedAction action) {
    AddChangedListener(Slider_Width, widthChangedaction_reset, std::move(action));
}
void PropertyController::AddHeigthChangedListener(ChangedAction action) {
    AddChangedListener(Slider_Heigth, heigthChangedaction_reset, std::move(action));
}
void PropertyController::AddBrightnessChangedListener(ChangedAction action) {
    AddChangedListener(Slider_Brightness, brightnessChangedaction_reset, std::move(action));
}

// Shows either the one Scale row or the three axis rows, never both. Only visibility and the
// toggle's look change; the slider values and the product's scale stay as they are.
void PropertyController::OnToggleValueChange(bool on) {
    SetShown(Panel_Scale, !on);
    SetShown(Panel_Length, on);
    SetShown(Panel_Width, on);
    SetShown(Panel_Heigth, on);
    // "#666666" when off.
    const engine::Color tint = on ? engine::Color::white() : engine::Color{0.4f, 0.4f, 0.4f, 1};
    // Icon and label are tested separately, as the template may have one without the other.
    if (ToggleImage) {
        ToggleImage->sprite =
            engine::Resources::LoadSprite(on ? "Sprites/2.8/等比缩放-开" : "Sprites/2.8/等比缩放-关");
        ToggleImage->color = tint;
    }
    if (ToggleText) ToggleText->color = tint;
}

} // namespace app
