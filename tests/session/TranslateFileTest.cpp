/*
 * Checks that the translation table a DataManager loads has two different, non-empty texts for
 * each key in a fixed list. The list repeats the keys as the callers spell them, so a key looked
 * up somewhere new has to be added here by hand.
 */
#include "engine/core/SceneObject.h"
#include "session/DataManager.h"
#include "tests/support/Harness.h"
#include "tests/support/RecordingHost.h"

#include <gtest/gtest.h>

namespace {

// Every key the screens, dialogs and toasts look up.
constexpr const char* kKeys[] = {
    "haslocaldata",
    "cancle",
    "sure",
    "tip_exitEditor",
    "quit",
    "continueDesign",
    "draft",
    "failedupload",
    "tip_uploadImage_err",
    "emptyProductName",
    "tip_input_product_defauleName",
    "livingrooom",
    "bedroom",
    "diningroom",
    "office",
    "allBrand",
    "all",
    "allLifeStyle",
    "allOrnaments",
    "allFurniture",
    "allCustomized",
    "nopic",
    "loadmodelovertime",
    "badmodel",
    "loadfailed",
    "productCode",
    "productPrice",
    "specifications",
    "ordercycle",
    "grounddetectErr",
    "walldetectErr",
    "roofdetectErr",
    "developing",
    "visualangle",
    "changeto",
    "tip_not_save_prod_exit",
    "exitDirectly",
    "saveProduct",
    "productName",
    "tip_saveing_dot_exit",
    "tip_exit_ar",
    "back",
    "Wait",
    "realscenedesign",
    "normalfov",
    "wideangle",
    "largewideangleone",
    "largewideangletwo",
    "superwideangle",
    "menu_sceneAdjust",
    "menu_addProduct",
    "menu_clearAll",
    "tip_clearAll",
    "keepProducts",
    "clearProducts",
    "tip_xifu",
    "tip_canChangeView",
    "gotIt",
    "designSaved",
};

TEST(TranslateFileTest, EveryLookedUpKeyHasBothTexts) {
    test::Harness harness;
    testing_support::RecordingHost host;
    // The host and its answers are in place before the component is added, because the table is
    // read right after AddComponent, with no frame run in between.
    host.interfaceData = R"({"SceneIndex":2})";
    host.language = "1";
    auto* manager = engine::SceneObject::Create("DataManager")->AddComponent<app::DataManager>();
    for (const char* key : kKeys) {
        SCOPED_TRACE(key);
        const auto entry = manager->DicTranslate.find(key);
        // Ends the test on a missing key, since the entry is dereferenced next.
        ASSERT_NE(entry, manager->DicTranslate.end());
        EXPECT_FALSE(entry->second[1].empty());
        EXPECT_FALSE(entry->second[2].empty());
        // Equal texts would mean that one language was filled in with the other's wording.
        EXPECT_NE(entry->second[1], entry->second[2]);
    }
}

} // namespace
