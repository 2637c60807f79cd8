#pragma once
// Recording page builders. Each call is logged as "Name(address)"; the
// outcomes the dispatcher reads are scripted, and every builder answers
// `change`. A builder that may answer later keeps the completion it was
// given (`later`). The detail page, when shown, sends the browser to its
// frame page in the install folder as the real one does.
#include <functional>
#include <string>
#include <vector>

#include "contracts/PageBuilders.h"
#include "ports/Browser.h"

namespace varnel {

class FakePageBuilders : public PageBuilders {
public:
    FakePageBuilders(Browser& browser, std::string installUrl) : browser_(browser), installUrl_(std::move(installUrl)) {}

    PageShown CreateBathAccessGroupThumbnails(const std::string& a) override {
        return Log("CreateBathAccessGroupThumbnails", a);
    }
    PageShown CreateCFDThumbnails(const std::string& a) override { return Log("CreateCFDThumbnails", a); }
    PageShown CreateFablewoodThumbnails(const std::string& a) override { return Log("CreateFablewoodThumbnails", a); }
    PageShown CreateFablewoodGroupThumbnails(const std::string& a) override {
        return Log("CreateFablewoodGroupThumbnails", a);
    }
    PageShown CreateSearchByDesc(const std::string& a, const PageCompletion& l) override {
        later = l;
        return Log("CreateSearchByDesc", a);
    }
    PageShown CreateSearchByDescWithSpecSheets(const std::string& a, const PageCompletion& l) override {
        later = l;
        return Log("CreateSearchByDescWithSpecSheets", a);
    }
    PageShown CreateFaucetFamilyThumbs(const std::string& a) override { return Log("CreateFaucetFamilyThumbs", a); }
    PageShown CreateFaucetFamily(const std::string& a) override { return Log("CreateFaucetFamily", a); }
    PageShown CreateFrameTemp(int n) override { return Log("CreateFrameTemp", std::to_string(n)); }
    PageShown ShowDetailPage(const std::string& url, int n) override {
        const PageShown answered = Log("ShowDetailPage", url + "," + std::to_string(n));
        if (detailFound) browser_.Navigate(installUrl_ + "/frameTemp" + std::to_string(n) + ".html");
        return answered;
    }
    PageShown CreateKeyWordThumbnails(const std::string& a, const PageCompletion& l) override {
        later = l;
        return Log("CreateKeyWordThumbnails", a);
    }
    PageShown CreateSimilarList(const std::string& a, const PageCompletion&) override {
        return Log("CreateSimilarList", a);
    }
    PageShown CreateSearchByModNum(const std::string& a) override {
        PageShown answer = Log("CreateSearchByModNum", a);
        answer.outcome = modNum.outcome;
        answer.product = modNum.product;
        return answer;
    }
    PageShown CreateRelationshipThumbnails(const std::string& a, const std::string& mode) override {
        return Log("CreateRelationshipThumbnails", a + "|" + mode);
    }
    PageShown CreateOtherPatterns(const std::string& a) override { return Log("CreateOtherPatterns", a); }
    PageShown CreateGroupThumbnails(const std::string& a) override {
        PageShown answer = Log("CreateGroupThumbnails", a);
        if (!groupFound) {
            answer.outcome = PageShown::Outcome::Product;
            answer.product = a;
        }
        return answer;
    }
    PageShown CreateTechDocs(const std::string& a) override { return Log("CreateTechDocs", a); }
    PageShown CreateVariationsList(const std::string& a) override { return Log("CreateVariationsList", a); }
    PageShown CreateSuiteCollectionThumbnails(const std::string& a) override {
        return Log("CreateSuiteCollectionThumbnails", a);
    }
    PageShown CreateGlossaryFrame() override { return Log("CreateGlossaryFrame", ""); }
    PageShown CreateDefinitions(const std::string& letters) override { return Log("CreateDefinitions", letters); }
    using PageBuilders::CreateThumbnails;
    PageShown CreateThumbnails(const CriteriaList&, db::ConstRecordsetRef, const GridCells*) override {
        return Log("CreateThumbnails", "");
    }
    // Counted apart from `calls`: the main window tells it at start-up, at each reopening and at the end.
    void CatalogueChanged() override {
        ++catalogueChanges;
        if (onCatalogueChanged) onCatalogueChanged();
    }

    std::vector<std::string> calls;
    bool detailFound = true;
    bool groupFound = false;
    // Where the model-number search leads (its outcome and product): nothing found unless told.
    PageShown modNum{.outcome = PageShown::Outcome::Nothing};
    // What every builder answers it changed.
    NavigationChange change;
    // The completion the last builder that may answer later was given.
    PageCompletion later;
    int catalogueChanges = 0;
    std::function<void()> onCatalogueChanged;

private:
    PageShown Log(const std::string& name, const std::string& arg) {
        calls.push_back(name + "(" + arg + ")");
        return {change};
    }
    Browser& browser_;
    std::string installUrl_;
};

}  // namespace varnel
