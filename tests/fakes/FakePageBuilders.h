#pragma once
// Recording page builders. Each call is logged as "Name(address)"; the
// outcomes the dispatcher reads are scripted. The detail page, when shown,
// sends the browser to its frame page in the install folder as the real one
// does.
#include <functional>
#include <string>
#include <vector>

#include "contracts/PageBuilders.h"
#include "ports/Browser.h"

namespace varnel {

class FakePageBuilders : public PageBuilders {
public:
    FakePageBuilders(Browser& browser, std::string installUrl) : browser_(browser), installUrl_(std::move(installUrl)) {}

    void CreateBathAccessGroupThumbnails(const std::string& a) override { Log("CreateBathAccessGroupThumbnails", a); }
    void CreateCFDThumbnails(const std::string& a) override { Log("CreateCFDThumbnails", a); }
    void CreateFablewoodThumbnails(const std::string& a) override { Log("CreateFablewoodThumbnails", a); }
    void CreateFablewoodGroupThumbnails(const std::string& a) override { Log("CreateFablewoodGroupThumbnails", a); }
    void CreateSearchByDesc(const std::string& a) override { Log("CreateSearchByDesc", a); }
    void CreateSearchByDescWithSpecSheets(const std::string& a) override { Log("CreateSearchByDescWithSpecSheets", a); }
    std::string CreateFaucetFamilyThumbs(const std::string& a) override {
        Log("CreateFaucetFamilyThumbs", a);
        return a;
    }
    std::string CreateFaucetFamily(const std::string& a) override {
        Log("CreateFaucetFamily", a);
        return a;
    }
    void CreateFrameTemp(int n) override { Log("CreateFrameTemp", std::to_string(n)); }
    std::optional<std::string> ShowDetailPage(const std::string& url, int n) override {
        Log("ShowDetailPage", url + "," + std::to_string(n));
        if (!detailFound) return std::nullopt;
        browser_.Navigate(installUrl_ + "/frameTemp" + std::to_string(n) + ".html");
        return url;
    }
    void CreateKeyWordThumbnails(const std::string& a) override {
        Log("CreateKeyWordThumbnails", a);
        if (onKeyword) onKeyword();
    }
    void CreateSimilarList(const std::string& a) override { Log("CreateSimilarList", a); }
    ModelSearch CreateSearchByModNum(const std::string& a) override {
        Log("CreateSearchByModNum", a);
        return modNum;
    }
    std::string CreateRelationshipThumbnails(const std::string& a, const std::string& mode) override {
        Log("CreateRelationshipThumbnails", a + "|" + mode);
        return a;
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
    std::string CreateSuiteCollectionThumbnails(const std::string& a) override {
        Log("CreateSuiteCollectionThumbnails", a);
        return a;
    }
    void CreateGlossaryFrame() override { Log("CreateGlossaryFrame", ""); }
    void CreateDefinitions(const std::string& letters) override { Log("CreateDefinitions", letters); }
    void CreateThumbnails(const CriteriaList&, db::RecordsetRef) override { Log("CreateThumbnails", ""); }
    // Counted apart from `calls`: the main window tells it at start-up, at each reopening and at the end.
    void CatalogueChanged() override {
        ++catalogueChanges;
        if (onCatalogueChanged) onCatalogueChanged();
    }

    std::vector<std::string> calls;
    bool detailFound = true;
    bool groupFound = false;
    ModelSearch modNum;
    std::function<void()> onKeyword;
    int catalogueChanges = 0;
    std::function<void()> onCatalogueChanged;

private:
    void Log(const std::string& name, const std::string& arg) { calls.push_back(name + "(" + arg + ")"); }
    Browser& browser_;
    std::string installUrl_;
};

}  // namespace varnel
