/*
 * Drives a ruler of two number wheels and holds its length in metric and imperial at once. A
 * wheel's report enters through OnValueChange, which stores it, lets CheckRuler pull the small
 * wheel inside its limits, converts to the other system and tells the listener. SwitchTo only
 * changes which stored pair the wheels show. Wherever wheels are set up, their values are set
 * before CheckRuler, which reads them, and RInit follows with the corrected range.
 */
#include "scenes/ScrollViewRuler.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"

#include <string>

namespace app {
namespace {

constexpr int kCentimetresPerMetre = 100;
constexpr int kInchesPerFoot = 12;
constexpr int kLargestCentimetres = 99;
constexpr int kLargestInches = 11;
// An inch is 2.54 cm: 254 centimetres to 100 inches, exactly.
constexpr int kHundredthsCmPerInch = 254;

} // namespace

// Multiplies before dividing, as 30 / 254 would already be 0 in whole numbers. 30 cm gives 3000 /
// 254 = 11 in, so 0 ft 11 in; 1299 cm gives 511 in, so 42 ft 7 in. These are the two ends of the
// imperial range.
ScrollViewRuler::Imperial ScrollViewRuler::ToImperial(int centimetres) {
    const int inches = centimetres * 100 / kHundredthsCmPerInch;
    return {inches / kInchesPerFoot, inches % kInchesPerFoot};
}

ScrollViewRuler::Metric ScrollViewRuler::ToMetric(int inches) {
    const int centimetres = inches * kHundredthsCmPerInch / 100;
    return {centimetres / kCentimetresPerMetre, centimetres % kCentimetresPerMetre};
}

// Returns null when the template cannot be made or carries no ruler. The numbers go into the
// fields as well as the wheels, because Start sets the wheels from the fields again and derives
// the imperial value from them. No limits are applied here; Start does that.
ScrollViewRuler* ScrollViewRuler::Show(engine::Transform* parent, int m, int cm) {
    engine::SceneObject* made = engine::Resources::Instantiate(kTemplate, parent);
    auto* ruler = made ? made->GetComponent<ScrollViewRuler>() : nullptr;
    if (!ruler) return nullptr;
    ruler->ValueM = m;
    ruler->ValueCM = cm;
    if (ruler->FirstScrollRect) ruler->FirstScrollRect->SetValue(m);
    if (ruler->SecondScrollRect) ruler->SecondScrollRect->SetValue(cm);
    return ruler;
}

// Does nothing but log when a wheel is unset, so the buttons then stay unbound too. The wheels'
// types and the large wheel's MaxValue are not set here: within this class only SwitchTo writes
// them.
void ScrollViewRuler::Start() {
    if (!FirstScrollRect || !SecondScrollRect) {
        engine::Debug::LogError("ScrollViewRuler: the ruler needs both wheels");
        return;
    }
    FirstScrollRect->SetValue(ValueM);
    SecondScrollRect->SetValue(ValueCM);
    FromMetric();
    // The callbacks hold a Ref and test it, so a click or report that arrives after the ruler is
    // gone does nothing.
    const engine::Ref<ScrollViewRuler> self(this);
    if (ButtonCM)
        ButtonCM->onClick.Add([self] {
            if (self) self->ChangeValueCM();
        });
    if (ButtonINCH)
        ButtonINCH->onClick.Add([self] {
            if (self) self->ChangeValueINCH();
        });
    for (MScrollRect* wheel : {FirstScrollRect.get(), SecondScrollRect.get()})
        wheel->OnValueChange = [self](int value, MScrollRect& from, int reason) {
            return self ? self->OnValueChange(value, from, reason) : 0;
        };
    CheckRuler();
    FirstScrollRect->RInit();
    SecondScrollRect->RInit();
}

void ScrollViewRuler::FromMetric() {
    const Imperial imperial = ToImperial(ValueM * kCentimetresPerMetre + ValueCM);
    ValueINFT = imperial.feet;
    ValueINCH = imperial.inches;
}

// Truncation makes the round trip lossy: 30 cm becomes 11 in, and 11 in comes back as 27 cm. So
// this runs only after a user's change on the imperial wheels, not on a mere switch of units.
void ScrollViewRuler::FromImperial() {
    const Metric metric = ToMetric(ValueINFT * kInchesPerFoot + ValueINCH);
    ValueM = metric.metres;
    ValueCM = metric.centimetres;
}

void ScrollViewRuler::ChangeValue(int m, int cm) {
    ValueM = m;
    ValueCM = cm;
    // Needed before the wheels are set, since in imperial mode they show the feet and inches
    // derived here.
    FromMetric();
    if (!FirstScrollRect || !SecondScrollRect) return;
    FirstScrollRect->SetValue(type == 0 ? ValueM : ValueINFT);
    SecondScrollRect->SetValue(type == 0 ? ValueCM : ValueINCH);
    CheckRuler();
    // In metric mode CheckRuler may have raised ValueCM, for example from 10 to 30 at 0 m; this
    // second pass then takes the inches from 3 to 11.
    FromMetric();
    FirstScrollRect->RInit();
    SecondScrollRect->RInit();
}

void ScrollViewRuler::ChangeValueCM() {
    if (type == 1) SwitchTo(0);
}

void ScrollViewRuler::ChangeValueINCH() {
    if (type == 0) SwitchTo(1);
}

// Converts nothing: both pairs are already stored, so switching to and fro without touching a
// wheel does not wear the length down by rounding. The type is set first because CheckRuler picks
// its limits by it.
void ScrollViewRuler::SwitchTo(int unit) {
    if (!FirstScrollRect || !SecondScrollRect) return;
    type = unit;
    const bool metric = unit == 0;
    FirstScrollRect->scrollRectType = metric ? ScrollRectType::Main_M : ScrollRectType::Main_INFT;
    SecondScrollRect->scrollRectType = metric ? ScrollRectType::Assistant_CM : ScrollRectType::Assistant_INCH;
    // Must precede CheckRuler, which compares the large wheel with its MaxValue. With the metric
    // 12 still in place, 20 ft would count as the largest value and the inches would stop at 7.
    FirstScrollRect->MaxValue = metric ? kLargestMetres : kLargestFeet;
    SecondScrollRect->MaxValue = metric ? kLargestCentimetres : kLargestInches;
    FirstScrollRect->SetValue(metric ? ValueM : ValueINFT);
    SecondScrollRect->SetValue(metric ? ValueCM : ValueINCH);
    // The small wheel's range still holds the other system's limits: bring it to this one's before
    // it is built (0 m with 30 cm would otherwise give the inch wheel 30..11, no entries at all).
    CheckRuler();
    FirstScrollRect->RInit();
    SecondScrollRect->RInit();
}

// The range follows the large wheel's CurrentValue, not the stored fields. Metric gives 30..99 at
// 0 m and 0..99 above; imperial gives 11..11 at 0 ft, 0..7 at 42 ft and 0..11 between. The limit
// lists are indexed directly, so they need at least two and three entries.
void ScrollViewRuler::CheckRuler() {
    if (!FirstScrollRect || !SecondScrollRect) return;
    MScrollRect& first = *FirstScrollRect;
    MScrollRect& second = *SecondScrollRect;
    int low = 0, high = 0;
    int* chosen = nullptr;
    if (type == 0) {
        low = first.CurrentValue() == 0 ? limit_cm_when_m_change[0] : limit_cm_when_m_change[1];
        high = kLargestCentimetres;
        chosen = &ValueCM;
    } else {
        const bool none = first.CurrentValue() == 0, most = first.CurrentValue() >= first.MaxValue;
        low = none ? limit_ft_when_m_change[0] : limit_ft_when_m_change[1];
        // At 0 ft only the smallest inch value is left; at the largest foot value the inches stop
        // at the ruler's end.
        high = none ? limit_ft_when_m_change[0] : most ? limit_ft_when_m_change[2] : kLargestInches;
        chosen = &ValueINCH;
    }
    if (second.MinValue != low || second.MaxValue != high) {
        second.MinValue = low;
        second.MaxValue = high;
        second.NeedChange = true;
    }
    // A choice outside the new range moves to the nearer end, in the wheel and in the stored
    // field: 5 ft 10 in turned to 42 ft becomes 42 ft 7 in.
    const int current = second.CurrentValue();
    const int kept = current < low ? low : current > high ? high : current;
    if (kept != current) {
        second.SetValue(kept);
        *chosen = kept;
        second.NeedChange = true;
    }
}

// With a reason of 0 or less nothing is stored, converted or reported, but the limits are still
// applied and a marked wheel is rebuilt. The wheel's own scrollRectType, kept in step with the
// unit by SwitchTo, decides which field takes the value.
int ScrollViewRuler::OnValueChange(int value, MScrollRect& wheel, int reason) {
    if (reason > 0) switch (wheel.scrollRectType) {
        case ScrollRectType::Main_M:
            ValueM = value;
            break;
        case ScrollRectType::Assistant_CM:
            ValueCM = value;
            break;
        case ScrollRectType::Main_INFT:
            ValueINFT = value;
            break;
        case ScrollRectType::Assistant_INCH:
            ValueINCH = value;
            break;
        case ScrollRectType::Other:
            break;
        }
    // The limits before anything reads the value, so that neither the other system nor the
    // listener sees a length the ruler does not offer (0 m 0 cm on the way to 0 m 30 cm).
    CheckRuler();
    if (reason > 0) {
        if (type == 0)
            FromMetric();
        else
            FromImperial();
        engine::Debug::Log("ScrollViewRuler: " + std::to_string(ValueM) + " m " + std::to_string(ValueCM) +
                           " cm, " + std::to_string(ValueINFT) + " ft " + std::to_string(ValueINCH) + " in");
        // Imperial lengths are reported from the inches, not from the truncated metric pair: 0 ft
        // 11 in reports 27.94 while ValueCM holds 27.
        const float centimetres = type == 0
                                      ? static_cast<float>(ValueM * kCentimetresPerMetre + ValueCM)
                                      : static_cast<float>(ValueINFT * kInchesPerFoot + ValueINCH) * 2.54f;
        if (!(centimetres > 0))
            engine::Debug::LogError("ScrollViewRuler: a length of 0 is no measure; not reported");
        else if (OnRulerValueChange)
            OnRulerValueChange(centimetres);
    }
    for (MScrollRect* each : {FirstScrollRect.get(), SecondScrollRect.get()})
        if (each && each->NeedChange) each->RInit(); // built again on its current value
    return 0;
}

} // namespace app
