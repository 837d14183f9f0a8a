/*
 * Registers forms with the shared dock manager and checks that its list keeps the order of
 * registration, holds a form once however often it is registered, ignores null and drops a form as
 * soon as it is deleted.
 */
#include "Widgetry/GUI/DockManager.h"

#include "Widgetry/GUI/Form.h"

#include <gtest/gtest.h>

using Zorv::GUI::DockManager;
using Zorv::GUI::Form;

namespace {

TEST(DockManagerTest, KeepsOneEntryPerFormAndDropsADeletedForm)
{
    DockManager* manager = DockManager::GetInstance();
    EXPECT_EQ(DockManager::GetInstance(), manager);
    auto* first = new Form(nullptr, "App.First", "");
    Form second(nullptr, "App.Second", "");

    manager->RegisterWindow(first);
    manager->RegisterWindow(&second);
    manager->RegisterWindow(first);
    manager->RegisterWindow(nullptr);
    EXPECT_EQ(manager->GetWindows(), QList<Form*>({first, &second}));

    delete first;
    EXPECT_EQ(manager->GetWindows(), QList<Form*>({&second}));
}

} // namespace
