/*
 * Tests WindowRegistry with fake forms that write each unload to a shared log. The tests check
 * that names match exactly and in full, and that duplicate names unload in the order they were
 * registered. They also check that UnloadBackground closes windows newest first with the main
 * window last, even when a window unloads another window or unregisters itself during its own
 * unload.
 */
#include "app/WindowRegistry.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/fakes/FakeForms.h"

namespace varnel {
namespace {

class WindowRegistryTest : public ::testing::Test {
protected:
    // The forms vector owns each fake, so the pointer given to the registry stays valid. The
    // registry is declared last, so it is destroyed before the forms.
    FakeForm& Load(const std::string& name) {
        forms.push_back(std::make_unique<FakeForm>(name, log));
        registry.Register(name, forms.back().get());
        return *forms.back();
    }
    std::vector<std::string> log;
    std::vector<std::unique_ptr<FakeForm>> forms;
    WindowRegistry registry;
};

TEST_F(WindowRegistryTest, NamesAreExact) {
    Load("frmMain");
    Load("frmAdobeMsg");
    EXPECT_TRUE(registry.IsFormLoaded("frmAdobeMsg"));
    EXPECT_FALSE(registry.IsFormLoaded("frmadobemsg"));
    EXPECT_FALSE(registry.IsFormLoaded("frmAdobe"));
    // A name that fails to match must not unload anything, so the log stays empty.
    EXPECT_FALSE(registry.UnloadFormByName("frmadobemsg"));
    EXPECT_TRUE(log.empty());
}

TEST_F(WindowRegistryTest, UnloadTheFirstOfAName) {
    FakeForm& first = Load("frmPickList");
    FakeForm& second = Load("frmPickList");
    // With two forms of the same name, the first registered is unloaded and the second stays
    // loaded.
    EXPECT_TRUE(registry.UnloadFormByName("frmPickList"));
    EXPECT_FALSE(first.loaded);
    EXPECT_TRUE(second.loaded);
    EXPECT_TRUE(registry.IsFormLoaded("frmPickList"));
    EXPECT_TRUE(registry.UnloadFormByName("frmPickList"));
    EXPECT_FALSE(registry.IsFormLoaded("frmPickList"));
    EXPECT_FALSE(registry.UnloadFormByName("frmPickList"));
}

TEST_F(WindowRegistryTest, UnloadBackgroundClosesNewestFirstAndTheMainWindowLast) {
    Load("frmSplash");
    Load("frmMain");
    Load("frmProductSelect");
    FakeForm& folder = Load("frmProjectFolder");
    // A window that unloads another one as it goes.
    FakeForm& adder = Load("frmAddToProjectFolder");
    // This nested unload removes frmProductSelect before UnloadBackground reaches it, and the log
    // shows that form unloaded only once.
    adder.onUnload = [&] { registry.UnloadFormByName("frmProductSelect"); };
    (void)folder;

    registry.UnloadBackground();
    // Newest first: the adder, then the form it unloaded, then the folder and the splash. The main
    // window comes last even though it was loaded second.
    EXPECT_EQ(log, (std::vector<std::string>{"unload frmAddToProjectFolder", "unload frmProductSelect",
                                             "unload frmProjectFolder", "unload frmSplash", "unload frmMain"}));
    for (const char* name : {"frmSplash", "frmMain", "frmProductSelect", "frmProjectFolder", "frmAddToProjectFolder"})
        EXPECT_FALSE(registry.IsFormLoaded(name)) << name;
}

TEST_F(WindowRegistryTest, AWindowThatUnregistersWhileUnloadingIsFine) {
    FakeForm& main = Load("frmMain");
    // The form removes itself from the registry while it is being unloaded, and the log still
    // records exactly one unload.
    main.onUnload = [&] { registry.Unregister(&main); };
    registry.UnloadBackground();
    EXPECT_EQ(log, (std::vector<std::string>{"unload frmMain"}));
}

}  // namespace
}  // namespace varnel
