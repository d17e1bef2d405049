#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "shell/MScrollRect.h"

#include <functional>
#include <vector>

namespace app {

// A length ruler of two number wheels, metres and centimetres or feet and inches; it keeps its
// value in both unit systems. Metric runs 0 m 30 cm to 12 m 99 cm, imperial 0 ft 11 in to
// 42 ft 7 in. Conversions are in whole numbers: 2.54 cm an inch, truncated.
class ScrollViewRuler : public engine::Component {
  public:
    static constexpr const char* kTemplate = "Prefabs/ScrollViewRuler/ScrollViewRuler";

    int ValueM = 0, ValueCM = 0;
    int ValueINFT = 0, ValueINCH = 0;
    engine::Ref<engine::Button> ButtonCM, ButtonINCH;
    // The large-unit wheel (metres or feet) and the small-unit one (centimetres or inches).
    engine::Ref<MScrollRect> FirstScrollRect, SecondScrollRect;
    // The value in centimetres after a user change; optional.
    std::function<void(float)> OnRulerValueChange;
    // 0 metric, 1 imperial.
    int type = 0;
    // Smallest centimetres at 0 m, at more than 0 m.
    std::vector<int> limit_cm_when_m_change{30, 0};
    // Smallest inches at 0 ft, at more than 0 ft; largest inches at the largest foot value.
    std::vector<int> limit_ft_when_m_change{11, 0, 7};

    static constexpr int kLargestMetres = 12, kLargestFeet = 42;

    // A ruler from its template under parent (keeping its local layout) showing m and cm.
    static ScrollViewRuler* Show(engine::Transform* parent, int m, int cm);
    // Sets the metric value, recomputes the imperial one, applies the limits, rebuilds the wheels.
    void ChangeValue(int m, int cm);
    // Switch to metric, to imperial; each only from the other system.
    void ChangeValueCM();
    void ChangeValueINCH();
    // A wheel's report: reason > 0 is a user's choice. Returns 0.
    int OnValueChange(int value, MScrollRect& wheel, int reason);
    // Keeps the small-unit wheel's range and choice inside the limits of the large unit's value,
    // marking the wheel NeedChange when its range or choice moved.
    void CheckRuler();

    // Whole centimetres to feet and inches, and whole inches to metres and centimetres, truncated.
    struct Imperial {
        int feet, inches;
    };
    struct Metric {
        int metres, centimetres;
    };
    static Imperial ToImperial(int centimetres);
    static Metric ToMetric(int inches);

  protected:
    void Start() override;

  private:
    void FromMetric();
    void FromImperial();
    void SwitchTo(int unit);
};

} // namespace app
