// More products for large catalogues: the ordinary categories grow by generated products made
// from the same templates, numbered from 100000, with relations and variations like the
// hand-made ones, until the product catalogue holds the requested number of items.
#include "data/generator/CatalogBuilder.h"
#include "data/generator/ProductTemplates.h"

namespace varnel::demo::detail {

namespace {

// The categories that grow, the share of each (in parts of 20), and the accessories their
// products are related to.
struct Growth {
    const char* category;
    int share;
    int relationType;
    std::vector<const char*> related;
};

const std::vector<Growth>& Plan() {
    static const std::vector<Growth> plan = {
        {"TOILETS", 3, rel::Recommended, {"4601", "4602", "4603", "4605"}},
        {"TOILET SEATS", 1, rel::Optional, {"9802"}},
        {"LAVATORIES", 3, rel::Recommended, {"7101", "7102", "7103", "11687"}},
        {"BATHS", 1, rel::Optional, {"9806", "7403"}},
        {"WHIRLPOOL BATHS", 1, rel::Required, {"9805"}},
        {"KITCHEN SINKS", 2, rel::Recommended, {"7201", "7202", "7205"}},
        {"ENTERTAINMENT SINKS", 1, rel::Optional, {"9810"}},
        {"LAVATORY FAUCETS", 3, rel::Optional, {"9804", "9811"}},
        {"KITCHEN SINK FAUCETS", 2, rel::Optional, {"9810"}},
        {"BATH AND SHOWER FAUCETS", 1, rel::Optional, {"9809"}},
        {"SHOWERS", 1, rel::Optional, {"9809"}},
        {"BATHROOM ACCESSORIES", 1, rel::Optional, {"9803"}},
    };
    return plan;
}

}  // namespace

void AddBulkProducts(DemoData& data, const DemoOptions& options) {
    long missing = options.products - static_cast<long>(data.product.catalog.items.size());
    if (missing <= 0) return;
    CatalogBuilder b(data.product, data.prices, options.seed);
    const Templates& templates = ProductTemplates();
    constexpr int kChunk = 200;  // products made per category in one turn
    int next = 100000;
    while (missing > 0) {
        for (const auto& g : Plan()) {
            if (missing <= 0) break;
            const int count = static_cast<int>(std::min<long>(missing, static_cast<long>(kChunk) * g.share));
            const CategorySpec& spec = *templates.find(g.category);
            const auto numbers = MakeCategory(b, spec, next, count, true);
            next += count;
            missing -= count;
            for (std::size_t k = 0; k < numbers.size(); ++k) {
                const std::string& number = numbers[k];
                Random r = b.random(number + "/relations");
                if (k % 3 == 0) b.relate(number, g.relationType, r.pick(g.related));
                if (k % 5 == 0) b.relate(number, rel::Optional, "9812");
                // Every twentieth product has two variations listed under it.
                if (k % 20 == 0 && missing > 0) {
                    const Item root = b.item(number);
                    for (const char* suffix : {"-1", "-2"}) {
                        if (missing <= 0) break;
                        Item v = root;
                        v.number = number + suffix;
                        v.catOrder = 0;
                        v.simDesc = std::string("variation ") + suffix;
                        const long long id = b.add(v, Shape::Part);
                        b.category(id, g.category);
                        b.variation(number, "", v.number);
                        b.price(v.number, palettes::China1(), 30000);
                        --missing;
                    }
                }
            }
        }
    }
}

}  // namespace varnel::demo::detail
