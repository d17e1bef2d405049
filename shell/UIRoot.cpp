/*
 * Tracks the newest root: each Awake overwrites the one shared reference that Instance reads, so a
 * later root displaces an earlier one.
 */
#include "shell/UIRoot.h"

namespace app {
namespace {

engine::Ref<UIRoot>& Last() {
    static engine::Ref<UIRoot> last;
    return last;
}

} // namespace

UIRoot* UIRoot::Instance() {
    return Last().get();
}

void UIRoot::SetXuanfuAnNiuShow(bool show) {
    xuanfuAnNiuShow = show;
    xuanfuAnNiu_Show.Raise(show);
}

void UIRoot::Awake() {
    Last() = this;
}

} // namespace app
