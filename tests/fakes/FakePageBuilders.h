#pragma once
// Recording page builders. Each call is logged as "Name(address)"; the
// outcomes the dispatcher reads are scripted, and every builder that answers
// a change of the navigation state answers `change`. The detail page, when
// shown, sends the browser to its frame page in the install folder as the
// real one does.
#include <functional>
#include <string>
#include <vector>

#include "contracts/PageBuilders.h"
#include "ports/Browser.h"

namespace varnel {

class FakePageBuilders : public PageBuilders {
public:
    FakePageBuilders(Browser& browser, std::string installUrl) : browser_(browser), installUrl_(std::move(installUrl)) {}

    NavigationChange CreateBathAccessGroupThumbnails(const std::string& a) override {
        return Log("CreateBathAccessGroupThumbnails", a);
    }
    void CreateCFDThumbnails(const std::string& a) override { Log("CreateCFDThumbnails", a); }
    void CreateFablewoodThumbnails(const std::string& a) override { Log("CreateFablewoodThumbnails", a); }
    void CreateFablewoodGroupThumbnails(const std::string& a) override { Log("CreateFablewoodGroupThumbnails", a); }
    NavigationChange CreateSearchByDesc(const std::string& a) override { return Log("CreateSearchByDesc", a); }
    NavigationChange CreateSearchByDescWithSpecSheets(const std::string& a) override {
        return Log("CreateSearchByDescWithSpecSheets", a);
    }
    BuilderAnswer<std::string> CreateFaucetFamilyThumbs(const std::string& a) override {
        return {a, Log("CreateFaucetFamilyThumbs", a)};
    }
    std::string CreateFaucetFamily(const std::string& a) override {
        Log("CreateFaucetFamily", a);
        return a;
    }
    void CreateFrameTemp(int n) override { Log("CreateFrameTemp", std::to_string(n)); }
    BuilderAnswer<std::optional<std::string>> ShowDetailPage(const std::string& url, int n) override {
        const NavigationChange answered = Log("ShowDetailPage", url + "," + std::to_string(n));
        if (!detailFound) return {std::nullopt, answered};
        browser_.Navigate(installUrl_ + "/frameTemp" + std::to_string(n) + ".html");
        return {url, answered};
    }
    NavigationChange CreateKeyWordThumbnails(const std::string& a) override {
        return Log("CreateKeyWordThumbnails", a);
    }
    NavigationChange CreateSimilarList(const std::string& a) override { return Log("CreateSimilarList", a); }
    BuilderAnswer<ModelSearch> CreateSearchByModNum(const std::string& a) override {
        return {modNum, Log("CreateSearchByModNum", a)};
    }
    BuilderAnswer<std::string> CreateRelationshipThumbnails(const std::string& a, const std::string& mode) override {
        return {a, Log("CreateRelationshipThumbnails", a + "|" + mode)};
    }
    std::string CreateOtherPatterns(const std::string& a) override {
        Log("CreateOtherPatterns", a);
        return a;
    }
    GroupPage CreateGroupThumbnails(const std::string& a) override {
        Log("CreateGroupThumbnails", a);
        return {groupFound, a, ""};
    }
    void CreateTechDocs(const std::string& a) override { Log("CreateTechDocs", a); }
    void CreateVariationsList(const std::string& a) override { Log("CreateVariationsList", a); }
    BuilderAnswer<std::string> CreateSuiteCollectionThumbnails(const std::string& a) override {
        return {a, Log("CreateSuiteCollectionThumbnails", a)};
    }
    void CreateGlossaryFrame() override { Log("CreateGlossaryFrame", ""); }
    void CreateDefinitions(const std::string& letters) override { Log("CreateDefinitions", letters); }
    using PageBuilders::CreateThumbnails;
    void CreateThumbnails(const CriteriaList&, db::ConstRecordsetRef, const GridCells*) override {
        Log("CreateThumbnails", "");
    }
    // Counted apart from `calls`: the main window tells it at start-up, at each reopening and at the end.
    void CatalogueChanged() override {
        ++catalogueChanges;
        if (onCatalogueChanged) onCatalogueChanged();
    }

    std::vector<std::string> calls;
    bool detailFound = true;
    bool groupFound = false;
    ModelSearch modNum;
    // What the builders that answer a change answer.
    NavigationChange change;
    int catalogueChanges = 0;
    std::function<void()> onCatalogueChanged;

private:
    NavigationChange Log(const std::string& name, const std::string& arg) {
        calls.push_back(name + "(" + arg + ")");
        return change;
    }
    Browser& browser_;
    std::string installUrl_;
};

}  // namespace varnel
