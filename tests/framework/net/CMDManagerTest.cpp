/*
 * Checks the table of server commands, which is looked up by name and subname and tells for each
 * command whether needCK and encrypt are set. The first test reads the shared table, which is
 * loaded once; the second feeds JSON text to the parser and expects a table or nothing.
 */
#include "framework/net/CMDManager.h"

#include "tests/support/Harness.h"

#include <gtest/gtest.h>

namespace {

using Nubo::CMDManager;

TEST(CMDManagerTest, TheTableHasARowForEveryCommandTheApplicationSends) {
    const CMDManager* manager = CMDManager::sharedManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(CMDManager::sharedManager(), manager); // loaded once
    const struct {
        const char *name, *subname;
        bool needCK, encrypt;
    } rows[] = {
        {"fennickcommon", "DesignSorting", false, false},
        {"fennickcommon", "getSection", false, false},
        {"fennickcommon", "productcategory", false, false},
        {"fennickcommon", "getWebSkuInfo", false, false},
        {"fennickcommon", "getWebSpuInfo", false, false},
        {"fennickcommon", "getarobj", false, false},
        {"bdesignphoto", "createDesignPhoto", true, false},
        {"busercollection", "getcustombyUserid", true, false},
        {"bcamerasettingmax", "addcamerasettingmax", true, false},
        {"bslidepage", "createSlidePage", true, false},
        {"velmor", "add", false, false},
        {"bacount", "loginsign", false, true},
    };
    // The assertion stops at a missing row, since the flags below are read through the pointer.
    for (const auto& row : rows) {
        const Nubo::CMD* cmd = manager->getCMD(row.name, row.subname);
        ASSERT_NE(cmd, nullptr) << row.name << "/" << row.subname;
        EXPECT_EQ(cmd->needCK, row.needCK) << row.subname;
        EXPECT_EQ(cmd->encrypt, row.encrypt) << row.subname;
    }
    EXPECT_EQ(manager->getCMD("fennickcommon", "designsorting"), nullptr); // letter case counts
    EXPECT_EQ(manager->getCMD("fennickcommon", ""), nullptr);
}

TEST(CMDManagerTest, AnIllFormedTableIsRefused) {
    test::Harness harness; // the refusals are logged by the framework logger
    // In turn: no text, an array at the top, a list that is an object, a row that is a number, a
    // row without encrypt, and a flag given as a string. One bad row refuses the whole table.
    for (const char* text : {"", "[]", R"({"CMDList":{}})", R"({"CMDList":[1]})",
                             R"({"CMDList":[{"name":"a","subname":"b","needCK":true}]})",
                             R"({"CMDList":[{"name":"a","subname":"b","needCK":"true","encrypt":false}]})"})
        EXPECT_FALSE(CMDManager::FromJsonString(text)) << text;

    // A repeated name and subname is accepted; the rows differ in their flags to show which one is
    // found.
    const auto table = CMDManager::FromJsonString(
        R"({"CMDList":[{"name":"a","subname":"b","needCK":true,"encrypt":false},
                       {"name":"a","subname":"b","needCK":false,"encrypt":true}]})");
    ASSERT_TRUE(table);
    ASSERT_NE(table->getCMD("a", "b"), nullptr);
    EXPECT_TRUE(table->getCMD("a", "b")->needCK); // the first matching row
}

} // namespace
