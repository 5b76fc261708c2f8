// Pricing one delivery address against the store's freights: 20 freights
// of 50 polygon zones each (irregular twelve-sided rings around the store,
// some holding the point), as the order editor does when a delivery address
// is chosen. Beside the floor: a bare even-odd pass over the same rings.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/utils/geo.h"
#include "pdv/editor/freight_price.h"

namespace {

constexpr int kFreights = 20;
constexpr int kZonesPerFreight = 50;
constexpr int kRingPoints = 12;
constexpr pdv::GeoPoint kBenchStore{-23.5617, -46.6560};

struct FreightBenchData {
  std::vector<pdv::FreightModel> freights;
  pdv::CustomerAddress address;
};

const FreightBenchData& freightBenchData() {
  static const FreightBenchData data = [] {
    FreightBenchData d;
    for (int f = 0; f < kFreights; ++f) {
      pdv::FreightModel freight;
      freight.id = "fee-" + std::to_string(f);
      freight.name = "Frete " + std::to_string(f);
      freight.isActive = true;
      freight.standard = pdv::FreightStandard{1500, pdv::FreightTime{40, 60}};
      for (int z = 0; z < kZonesPerFreight; ++z) {
        pdv::FreightLocation zone;
        zone.id = freight.id + "-z" + std::to_string(z);
        zone.kind = "polygon";
        zone.priceCents = 500 + (z * 37 + f * 11) % 900;
        zone.time = pdv::FreightTime{20, 40};
        // Rings of growing size with centres spread around the store.
        const double radius = 0.004 + 0.0009 * z;
        const double cx = kBenchStore.lng + 0.01 * std::cos(z * 0.7 + f);
        const double cy = kBenchStore.lat + 0.01 * std::sin(z * 0.7 + f);
        pdv::FreightPolygon area;
        std::vector<std::vector<double>> ring;
        for (int p = 0; p <= kRingPoints; ++p) {
          const double angle = 2 * M_PI * (p % kRingPoints) / kRingPoints;
          const double wobble = 1.0 + 0.15 * std::sin(angle * 3 + z);
          ring.push_back({cx + radius * wobble * std::cos(angle),
                          cy + radius * wobble * std::sin(angle)});
        }
        area.coordinates = {ring};
        zone.area = area;
        freight.locations.push_back(zone);
      }
      d.freights.push_back(freight);
    }
    d.address.id = "addr";
    d.address.street = "Rua Augusta";
    d.address.city = "São Paulo";
    d.address.state = "SP";
    d.address.latitude = -23.5553;
    d.address.longitude = -46.6622;
    return d;
  }();
  return data;
}

void BM_FreightPricesForOneAddress(benchmark::State& state) {
  const FreightBenchData& data = freightBenchData();
  const std::optional<pdv::CustomerAddress> address = data.address;
  for (auto _ : state) {
    std::int64_t total = 0;
    for (const pdv::FreightModel& freight : data.freights) {
      total += pdv::calculateFreightPrice(freight, address, kBenchStore).priceCents.value_or(0);
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_FreightPricesForOneAddress);

// The floor: the even-odd test of the point against every ring, nothing
// else (no zone kinds, holes, prices or results).
void BM_FreightBarePointInPolygon(benchmark::State& state) {
  const FreightBenchData& data = freightBenchData();
  const pdv::GeoPoint point{*data.address.latitude, *data.address.longitude};
  for (auto _ : state) {
    int inside = 0;
    for (const pdv::FreightModel& freight : data.freights) {
      for (const pdv::FreightLocation& zone : freight.locations) {
        const auto& ring = zone.area->coordinates.front();
        bool in = false;
        for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
          const double xi = ring[i][0];
          const double yi = ring[i][1];
          const double xj = ring[j][0];
          const double yj = ring[j][1];
          if ((yi > point.lat) != (yj > point.lat) &&
              point.lng < (xj - xi) * (point.lat - yi) / (yj - yi) + xi) {
            in = !in;
          }
        }
        inside += in ? 1 : 0;
      }
    }
    benchmark::DoNotOptimize(inside);
  }
}
BENCHMARK(BM_FreightBarePointInPolygon);

}  // namespace
