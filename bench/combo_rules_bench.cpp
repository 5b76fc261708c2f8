// The combo configurator's rules on every draw of a large combo: 10 groups
// of 50 options each (two of the groups alternatives of one another), every
// group holding units, with the store's 500 products as the catalog. The
// pending groups, the blocks and the selection surcharge beside the floor: a
// bare pass over the same options that only reads each surcharge.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "pdv/compose/combo_group_rules.h"

namespace {

constexpr int kComboGroups = 10;
constexpr int kComboOptions = 50;

// The parts depend on one another: sets is computed from groups, positions is keyed by group id,
// and the options name products or variations found in catalog.
struct ComboBenchData {
  std::vector<pdv::ComboItem> groups;
  pdv::ComboConfiguredSets sets;
  pdv::ComboPositionsById positions;
  std::vector<pdv::ProductModel> catalog;
};

const ComboBenchData& comboBenchData() {
  // Built once, on the first call made ahead of a timed loop, then shared unchanged by all the
  // benchmarks.
  static const ComboBenchData data = [] {
    ComboBenchData d;
    for (int g = 0; g < kComboGroups; ++g) {
      pdv::ComboItem group;
      group.id = "group-" + std::to_string(g);
      group.name = "Grupo " + std::to_string(g);
      group.minValue = 1;
      group.maxValue = 3;
      group.isActive = true;
      // The last two groups, 8 and 9, share alternative number 1; the other eight keep the model's
      // default.
      if (g >= kComboGroups - 2) {
        group.alternativeGroup = 1;
      }
      for (int o = 0; o < kComboOptions; ++o) {
        pdv::ProductModel product;
        product.id = "p-" + std::to_string(g) + "-" + std::to_string(o);
        product.name = "Produto " + std::to_string(o);
        pdv::ProductVariation variation;
        variation.id = product.id + "-v";
        variation.gridId = "grid";
        // Only gv-0 to gv-2 exist, repeated across products, so a grid variation id identifies a
        // variation only together with its product.
        variation.gridVariationId = "gv-" + std::to_string(o % 3);
        product.variations = {variation};
        pdv::ComboItemOption option;
        option.id = "o-" + product.id;
        // Even options name the product and odd ones its variation, so both ways of matching a
        // unit to an option are exercised.
        option.productId = o % 2 == 0 ? product.id : variation.id;
        option.extraPriceCents = o * 10;
        group.options.push_back(option);
        // The move comes last because the option above still reads the product's id.
        d.catalog.push_back(std::move(product));
      }
      d.groups.push_back(group);
    }
    // Needs the finished groups; a group added or altered later would not be reflected in the
    // sets.
    d.sets = pdv::comboConfiguredSets(d.groups);
    // Stops one short, so group 8 holds units while its alternative, group 9, has no entry in
    // positions at all.
    for (int g = 0; g < kComboGroups - 1; ++g) {
      // Three places to match maxValue. Two are filled, which satisfies the minimum of 1 and
      // leaves one place empty.
      pdv::ComboPositions row(3);
      for (int u = 0; u < 2; ++u) {
        pdv::OrderItem unit;
        // Picks options 1 and 8: the first is listed by variation id (gv-1) and the second by
        // product id (gv-2), with surcharges of 10 and 80 cents.
        unit.product.id = "p-" + std::to_string(g) + "-" + std::to_string(u * 7 + 1);
        unit.product.gridId = "grid";
        unit.product.gridVariationId = "gv-" + std::to_string((u * 7 + 1) % 3);
        unit.quantity = 1;
        row[static_cast<std::size_t>(u)] = unit;
      }
      d.positions[d.groups[static_cast<std::size_t>(g)].id] = row;
    }
    return d;
  }();
  return data;
}

void BM_ComboPendingItems(benchmark::State& state) {
  const ComboBenchData& d = comboBenchData();
  // Accepts every group, so none is skipped, and is wrapped once outside the loop to keep that
  // cost out of the timing.
  const pdv::ComboGroupTest offerable = [](const pdv::ComboItem&) { return true; };
  for (auto _ : state) {
    benchmark::DoNotOptimize(pdv::comboPendingItems(d.groups, d.positions, d.sets, offerable));
  }
}
BENCHMARK(BM_ComboPendingItems)->Unit(benchmark::kMicrosecond);

void BM_ComboBlocks(benchmark::State& state) {
  const ComboBenchData& d = comboBenchData();
  const pdv::ComboGroupTest shown = [](const pdv::ComboItem&) { return true; };
  for (auto _ : state) {
    benchmark::DoNotOptimize(pdv::comboBlocks(d.groups, d.sets, shown));
  }
}
BENCHMARK(BM_ComboBlocks)->Unit(benchmark::kMicrosecond);

void BM_ComboSelectionExtraCents(benchmark::State& state) {
  const ComboBenchData& d = comboBenchData();
  for (auto _ : state) {
    benchmark::DoNotOptimize(pdv::comboSelectionExtraCents(d.groups, d.positions, d.catalog));
  }
}
BENCHMARK(BM_ComboSelectionExtraCents)->Unit(benchmark::kMicrosecond);

void BM_ComboBareOptionPass(benchmark::State& state) {
  const ComboBenchData& d = comboBenchData();
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (const pdv::ComboItem& group : d.groups) {
      for (const pdv::ComboItemOption& option : group.options) {
        // Surcharges run from 0 to 490 cents, so each group adds 12,250 and the pass ends at
        // 122,500.
        sum += option.extraPriceCents;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ComboBareOptionPass)->Unit(benchmark::kMicrosecond);

}  // namespace
