// Catalog records (payment methods, products and what they embed, combos,
// dividers, tax profiles, campaigns, freight rules, schedule groups) and the
// catalog rules: display names, prices, restrictions and tags, campaign
// activity and rates, schedule windows, delivery zones.

#include <date/date.h>
#include <date/tz.h>

#include <sstream>

#include "core/models/catalog/campaign_model.h"
#include "core/models/catalog/category_model.h"
#include "core/models/catalog/combo_model.h"
#include "core/models/catalog/complement_model.h"
#include "core/models/catalog/divider_model.h"
#include "core/models/catalog/freight_model.h"
#include "core/models/catalog/grid_model.h"
#include "core/models/catalog/ingredient_model.h"
#include "core/models/catalog/payment_model.h"
#include "core/models/catalog/product_model.h"
#include "core/models/catalog/schedule_group_model.h"
#include "core/models/catalog/store_view.h"
#include "core/models/catalog/tax_profile_model.h"
#include "core/utils/campaign_discount.h"
#include "core/utils/campaign_utils.h"
#include "core/utils/geo.h"
#include "core/utils/product_restriction.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

using boost::json::array;
using boost::json::object;
using boost::json::value;

// The variation of a product named by id on the command line (null: none).
const ProductVariation* variationById(const ProductModel& product,
                                      const std::optional<std::string>& id) {
  // No id means the product itself, and callers pass the null pointer on to the rule. This is kept
  // apart from an id that matches nothing, which is an error at the end.
  if (!id) {
    return nullptr;
  }
  for (const auto& variation : product.variations) {
    if (variation.id == *id) {
      // The pointer leads into product.variations, so it is valid only while that product lives.
      // Callers therefore hold the product in a named variable and pass the same one to the rule.
      return &variation;
    }
  }
  throw UsageError("product " + product.id + " has no variation " + *id);
}

// The view borrows the characters of text and copies nothing, so the string has to outlive its
// use. Callers pass the lambda's own parameters, which live until the rule has returned.
std::optional<std::string_view> optView(const std::optional<std::string>& text) {
  return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

// For entries that cannot work without a point: an unreadable one ends in a usage error. The
// parseLocation entry calls the same reader but answers null in that case.
GeoPoint pointFrom(const object& json) {
  const auto point = geo::parseLocation(json);
  if (!point) {
    throw UsageError("expected a point {\"lat\": n, \"lng\": n}");
  }
  return *point;
}

value pointToJson(const std::optional<GeoPoint>& point) {
  if (!point) {
    return nullptr;
  }
  return object{{"lat", point->lat}, {"lng", point->lng}};
}

// A wall-clock text without zone, "2024-03-04T18:00" or with seconds.
ScheduleGroupModel::WallTime parseWallTime(const std::string& text) {
  // The longer format has to come first. "2024-03-04T18:00" fails it for lack of seconds and is
  // then read by the second. In the reverse order "2024-03-04T18:00:30" would match the short
  // format and lose its 30 seconds without notice.
  for (const char* format : {"%Y-%m-%dT%H:%M:%S", "%Y-%m-%dT%H:%M"}) {
    // Each format gets a new stream, because a failed attempt leaves the old one in a failed state
    // with part of the text already read.
    std::istringstream in(text);
    date::local_time<std::chrono::microseconds> out;
    in >> date::parse(format, out);
    if (!in.fail()) {
      return out;
    }
  }
  throw UsageError("expected a wall-clock time like 2024-03-04T18:00, got " + text);
}

// Each call ties a type to the name used for it on the command line. The two are written
// separately, so the compiler does not catch a name paired with the wrong type. Parts embedded in
// a larger record are registered too, which lets them be tried without building the whole record
// around them.
void registerRecords(ProbeRegistry& registry) {
  registry.addRecord<PaymentModel>("PaymentModel");
  registry.addRecord<PaymentAvailability>("PaymentAvailability");
  registry.addRecord<PaymentPix>("PaymentPix");
  registry.addRecord<PaymentFee>("PaymentFee");
  registry.addRecord<PaymentDiscount>("PaymentDiscount");

  registry.addRecord<ProductModel>("ProductModel");
  registry.addRecord<ProductVariation>("ProductVariation");
  registry.addRecord<Availability>("Availability");
  registry.addRecord<ProductImage>("ProductImage");
  registry.addRecord<FeaturedProduct>("FeaturedProduct");
  registry.addRecord<ProductQuestion>("ProductQuestion");
  registry.addRecord<ProductQuestionOption>("ProductQuestionOption");
  registry.addRecord<Composition>("Composition");
  registry.addRecord<CompositionGrouped>("CompositionGrouped");
  registry.addRecord<CompositionGroupItem>("CompositionGroupItem");

  registry.addRecord<GridModel>("GridModel");
  registry.addRecord<GridVariation>("GridVariation");
  registry.addRecord<IngredientModel>("IngredientModel");
  registry.addRecord<IngredientAvailability>("IngredientAvailability");
  registry.addRecord<CategoryModel>("CategoryModel");
  registry.addRecord<ComplementModel>("ComplementModel");

  registry.addRecord<ComboModel>("ComboModel");
  registry.addRecord<ComboItem>("ComboItem");
  registry.addRecord<ComboItemOption>("ComboItemOption");
  registry.addRecord<ComboAvailability>("ComboAvailability");
  registry.addRecord<ComboImage>("ComboImage");

  registry.addRecord<DividerModel>("DividerModel");
  registry.addRecord<DividerItem>("DividerItem");
  registry.addRecord<DividerGridCombination>("DividerGridCombination");

  registry.addRecord<TaxProfileModel>("TaxProfileModel");
  registry.addRecord<TaxProfileBinding>("TaxProfileBinding");

  registry.addRecord<CampaignModel>("CampaignModel");
  registry.addRecord<CampaignRecurrence>("CampaignRecurrence");
  registry.addRecord<CampaignDiscountConfig>("CampaignDiscountConfig");
  registry.addRecord<CampaignItem>("CampaignItem");
  registry.addRecord<CampaignAvailability>("CampaignAvailability");

  registry.addRecord<FreightModel>("FreightModel");
  registry.addRecord<FreightStandard>("FreightStandard");
  registry.addRecord<FreightTime>("FreightTime");
  registry.addRecord<FreightPlace>("FreightPlace");
  registry.addRecord<FreightLocation>("FreightLocation");
  registry.addRecord<FreightPoint>("FreightPoint");
  registry.addRecord<FreightPolygon>("FreightPolygon");
  registry.addRecord<FreightAvailability>("FreightAvailability");

  registry.addRecord<ScheduleGroupModel>("ScheduleGroupModel");
  registry.addRecord<ScheduleGroupDay>("ScheduleGroupDay");
  registry.addRecord<ScheduleGroupShift>("ScheduleGroupShift");
}

void registerPaymentRules(ProbeRegistry& registry) {
  registry.addFunction("PaymentModel.displayName",
                       [](object m) { return PaymentModel::fromJson(m).displayName(); });
  registry.addFunction("PaymentModel.paymentType",
                       [](object m) { return PaymentModel::fromJson(m).paymentType(); });
  registry.addFunction("paymentsById", [](value list) {
    object out;
    for (const auto& [id, method] :
         PaymentModel::paymentsById(readRecordList<PaymentModel>(list, "PaymentModel"))) {
      // The result is an object keyed by id, with each method written back in full. A list that
      // repeats an id therefore shows a single record for it.
      out[id] = method.toJson();
    }
    return value(std::move(out));
  });
  registry.addFunction("PaymentFee.calculateTotalCents", [](object fee, std::int64_t base) {
    return PaymentFee::fromJson(fee).calculateTotalCents(base);
  });
}

void registerProductRules(ProbeRegistry& registry) {
  registry.addFunction("ProductModel.activePriceCents",
                       [](object p) { return ProductModel::fromJson(p).activePriceCents(); });
  registry.addFunction("ProductModel.canDivideAny",
                       [](object p) { return ProductModel::fromJson(p).canDivideAny(); });
  registry.addFunction("CompositionGrouped.isSlots",
                       [](object g) { return CompositionGrouped::fromJson(g).isSlots(); });
  registry.addFunction("GridModel.getVariation", [](object g, std::string id) {
    // The grid is held in a variable because getVariation returns a pointer that is read on the
    // next line; a temporary grid would be gone by then.
    const auto grid = GridModel::fromJson(g);
    const GridVariation* entry = grid.getVariation(id);
    // An id the grid does not have gives null here, an ordinary answer. This differs from
    // variationById, which treats an unknown id as a usage error.
    return entry != nullptr ? value(entry->toJson()) : value(nullptr);
  });
  registry.addFunction("ComplementModel.belongsToCategory", [](object c, std::string category) {
    return ComplementModel::fromJson(c).belongsToCategory(category);
  });
  registry.addFunction("DividerItem.fillingPairs", [](object i) {
    array out;
    for (const auto& [grid, variation] : DividerItem::fromJson(i).fillingPairs()) {
      // Each pair becomes a two-element list, [grid, variation], and not a key with a value, so a
      // grid that occurs in two pairs keeps both.
      out.push_back(array{value(grid), value(variation)});
    }
    return value(std::move(out));
  });
  registry.addFunction("ComboModel.priceAtStore", [](object c, std::string store) {
    return ComboModel::fromJson(c).priceAtStore(store);
  });
  registry.addFunction("ComboItem.surchargeCentsFor",
                       [](object slot, std::optional<std::string> variationId,
                          std::string productId, std::optional<std::string> parentId) {
                         // The order of these ids is variation, product, parent. The product id is
                         // required, while the other two may be null and then reach the rule as
                         // nullopt.
                         return ComboItem::fromJson(slot).surchargeCentsFor(
                             optView(variationId), productId, optView(parentId));
                       });
  // The record type is known only at run time, while the storeView overload is chosen at compile
  // time, so each supported type needs a branch of its own. Every branch decodes the record,
  // applies the store and returns the result in stored form.
  registry.addFunction("storeView", [](std::string type, object record, std::string store) {
    if (type == "ProductModel") {
      return storeView(ProductModel::fromJson(record), store).toJson();
    }
    if (type == "ComboModel") {
      return storeView(ComboModel::fromJson(record), store).toJson();
    }
    if (type == "CampaignModel") {
      return storeView(CampaignModel::fromJson(record), store).toJson();
    }
    if (type == "FreightModel") {
      return storeView(FreightModel::fromJson(record), store).toJson();
    }
    if (type == "PaymentModel") {
      return storeView(PaymentModel::fromJson(record), store).toJson();
    }
    // A name outside the branches above is refused by name, so a misspelt type cannot pass for a
    // record without a view.
    throw UsageError("storeView: no store view for " + type);
  });

  // Product restrictions: a variation is named by its id, null for none.
  registry.addFunction("ProductRestriction.effective", [](object p,
                                                          std::optional<std::string> variationId) {
    // The product is decoded once and used for both arguments of the rule. The variation pointer
    // leads into this very object, so decoding it a second time would give the rule a variation
    // that belongs to another copy.
    const auto product = ProductModel::fromJson(p);
    // The reference avoids copying the list. It may refer to data inside the product, which stays
    // alive until the list has been copied into the JSON array.
    const auto& list = ProductRestriction::effective(product, variationById(product, variationId));
    return value(array(list.begin(), list.end()));
  });
  registry.addFunction("ProductRestriction.allows",
                       [](object p, std::optional<std::string> variationId, std::string context) {
                         const auto product = ProductModel::fromJson(p);
                         return ProductRestriction::allows(
                             product, variationById(product, variationId), context);
                       });
  registry.addFunction("ProductRestriction.variationsFor", [](object p, std::string context) {
    // The product needs a name because variationsFor returns pointers. Before C++23, a temporary
    // product created inside the loop's range would be destroyed before the body ran.
    const auto product = ProductModel::fromJson(p);
    array ids;
    for (const auto* variation : ProductRestriction::variationsFor(product, context)) {
      ids.emplace_back(value(variation->id));
    }
    return value(std::move(ids));
  });
  registry.addFunction(
      "ProductRestriction.reachable", [](object p, std::string id, std::string context) {
        // The id goes to the rule as plain text, without variationById, so an id the product does
        // not have gets the rule's own answer and no usage error.
        return ProductRestriction::reachable(ProductModel::fromJson(p), id, context);
      });
  registry.addFunction("ProductRestriction.isListable", [](object p) {
    return ProductRestriction::isListable(ProductModel::fromJson(p));
  });
  registry.addFunction(
      "ProductRestriction.priceRow",
      [](object p, std::optional<std::string> variationId, std::optional<std::string> storeId) {
        const auto product = ProductModel::fromJson(p);
        const Availability* row = ProductRestriction::priceRow(
            product, variationById(product, variationId), optView(storeId));
        // The rule returns a pointer to a row, or null when it finds none. The row is written out
        // while the product is still alive, and its absence becomes a JSON null.
        return row != nullptr ? value(row->toJson()) : value(nullptr);
      });
  registry.addFunction(
      "ProductRestriction.sellsIn", [](object p, std::optional<std::string> variationId,
                                       std::string orderType, std::optional<std::string> storeId) {
        const auto product = ProductModel::fromJson(p);
        // The two optional ids are treated differently. An unknown variation stops the call in
        // variationById, while the store id is passed on unchecked, so what an unknown store means
        // is up to the rule.
        return ProductRestriction::sellsIn(product, variationById(product, variationId), orderType,
                                           optView(storeId));
      });
  registry.addFunction("ProductRestriction.tagFor", [](object p, std::string orderType,
                                                       std::optional<std::string> storeId) {
    return ProductRestriction::tagFor(ProductModel::fromJson(p), orderType, optView(storeId));
  });
  registry.addFunction("ProductRestriction.comboTagFor", [](object c, std::string orderType) {
    return ProductRestriction::comboTagFor(ComboModel::fromJson(c), orderType);
  });
}

void registerCampaignRules(ProbeRegistry& registry) {
  // The moment is an argument and is not read from the clock, so a campaign can be tried before,
  // during and after its period with the same record.
  registry.addFunction("CampaignModel.isCurrentlyActive", [](object c, UtcTime now) {
    return CampaignModel::fromJson(c).isCurrentlyActive(now);
  });
  registry.addFunction("CampaignModel.isAvailableForStore", [](object c, std::string store) {
    return CampaignModel::fromJson(c).isAvailableForStore(store);
  });
  registry.addFunction("CampaignModel.getProductDiscountBps", [](object c, std::string id) {
    return CampaignModel::fromJson(c).getProductDiscountBps(id);
  });
  registry.addFunction("CampaignModel.getCategoryDiscountBps", [](object c, std::string id) {
    return CampaignModel::fromJson(c).getCategoryDiscountBps(id);
  });
  // The weekday number goes through unchanged. Its numbering is the one CampaignRecurrence uses,
  // and nothing here converts from another convention.
  registry.addFunction("CampaignRecurrence.isActiveOnDay", [](object r, int weekday) {
    return CampaignRecurrence::fromJson(r).isActiveOnDay(weekday);
  });
  registry.addFunction("CampaignRecurrence.isActiveAtTime", [](object r, int hour, int minute) {
    return CampaignRecurrence::fromJson(r).isActiveAtTime(hour, minute);
  });
  registry.addFunction(
      "CampaignUtils.resolveProductDiscount",
      [](value campaigns, std::string productId, std::optional<std::string> categoryId) {
        const auto match = CampaignUtils::resolveProductDiscount(
            readRecordList<CampaignModel>(campaigns, "CampaignModel"), productId,
            optView(categoryId));
        // No matching campaign gives null, which stays distinct from a match whose rate is 0.
        if (!match) {
          return value(nullptr);
        }
        return value(object{{"discountBps", match->discountBps},
                            {"stacksWithPaymentDiscount", match->stacksWithPaymentDiscount}});
      });
  // Takes the same arguments as CampaignUtils.resolveProductDiscount but returns the rate alone,
  // so the two results can be compared for one input.
  registry.addFunction(
      "CampaignUtils.resolveProductDiscountBps",
      [](value campaigns, std::string productId, std::optional<std::string> categoryId) {
        return CampaignUtils::resolveProductDiscountBps(
            readRecordList<CampaignModel>(campaigns, "CampaignModel"), productId,
            optView(categoryId));
      });
  // This entry and the next two read order lines, not campaigns: they work on what the lines
  // already carry, so no campaign list, store or time is needed.
  registry.addFunction("CampaignDiscount.hasAny", [](value lines) {
    return CampaignDiscount::hasAny(readRecordList<OrderItem>(lines, "OrderItem"));
  });
  registry.addFunction("CampaignDiscount.percentBps", [](value lines) {
    return CampaignDiscount::percentBps(readRecordList<OrderItem>(lines, "OrderItem"));
  });
  registry.addFunction("CampaignDiscount.totalDiscountCents", [](value lines) {
    return CampaignDiscount::totalDiscountCents(readRecordList<OrderItem>(lines, "OrderItem"));
  });
  // The group is tested at a wall-clock time given without zone, or at an
  // instant seen in a named zone.
  registry.addFunction("ScheduleGroupModel.isOpenAt", [](object g, std::string wallTime) {
    return ScheduleGroupModel::fromJson(g).isOpenAt(parseWallTime(wallTime));
  });
  // Unlike isOpenAt above, this takes an instant and a zone, and the weekday and hour depend on
  // both. The instant 2024-03-04 21:00 UTC, for example, is 18:00 of that day in America/Sao_Paulo
  // and already 06:00 of the next day in Asia/Tokyo.
  registry.addFunction("ScheduleGroupModel.isOpenAtInstant",
                       [](object g, UtcTime instant, std::string zone) {
                         // Declared outside the try block so that only the zone lookup is guarded.
                         // An error in the group's record then keeps its own message and is not
                         // reported as an unknown time zone.
                         const date::time_zone* tz = nullptr;
                         try {
                           tz = date::locate_zone(zone);
                         } catch (const std::exception&) {
                           throw UsageError("unknown time zone " + zone);
                         }
                         // locate_zone throws for a name it does not know and never returns null,
                         // so the pointer can be followed here. The zone belongs to the library's
                         // time zone database and is not freed.
                         return ScheduleGroupModel::fromJson(g).isOpenAt(instant, *tz);
                       });
}

void registerGeoRules(ProbeRegistry& registry) {
  // The argument is passed on as a raw value of any kind, and what cannot be read as a point comes
  // out as null. The entries below need real points and go through pointFrom, which raises a usage
  // error.
  registry.addFunction("parseLocation",
                       [](value location) { return pointToJson(geo::parseLocation(location)); });
  registry.addFunction("isSameCoordinate", [](object a, object b) {
    return geo::isSameCoordinate(pointFrom(a), pointFrom(b));
  });
  registry.addFunction("straightDistanceM", [](object a, object b) {
    return geo::straightDistanceM(pointFrom(a), pointFrom(b));
  });
  // Takes bare numbers, in the order latitude, longitude for each point, and so skips the point
  // reader used by straightDistanceM.
  registry.addFunction("_haversineM", [](double lat1, double lng1, double lat2, double lng2) {
    return geo::haversineM(lat1, lng1, lat2, lng2);
  });
  registry.addFunction("_ringContains", [](value ring, object point) {
    // Read through the polygon reader so the numbers follow the record rules.
    const auto polygon = FreightPolygon::fromJson(object{{"coordinates", array{ring}}});
    // The ring from the command line was wrapped as the sole entry of the coordinates, so front()
    // is that ring.
    return geo::ringContains(polygon.coordinates.front(), pointFrom(point));
  });
  registry.addFunction("_zoneContains", [](object zone, object point, std::optional<object> store) {
    // Null stands for no store point. A store that is given but cannot be read is an error in
    // pointFrom and is not treated as absent. The first branch names the optional type because a
    // GeoPoint and nullopt have no common type.
    return geo::zoneContains(FreightLocation::fromJson(zone), pointFrom(point),
                             store ? std::optional<GeoPoint>(pointFrom(*store)) : std::nullopt);
  });
  registry.addFunction("matchCheapestZone", [](value zones, object point,
                                               std::optional<object> store) {
    // The list has to stay in a variable: matchCheapestZone returns a pointer to a zone, which is
    // still read when the result is written below.
    const auto list = readRecordList<FreightLocation>(zones, "FreightLocation");
    const FreightLocation* zone = geo::matchCheapestZone(
        list, pointFrom(point), store ? std::optional<GeoPoint>(pointFrom(*store)) : std::nullopt);
    // A point that no zone matches gives null. Otherwise the whole zone record is shown, so the
    // choice can be checked together with its figures.
    return zone != nullptr ? value(zone->toJson()) : value(nullptr);
  });
}

}  // namespace

// The one function of this file that is visible outside it. The groups do not depend on each
// other, but a new group has to be called from here, or its entries never reach the registry.
void registerCatalogEntries(ProbeRegistry& registry) {
  registerRecords(registry);
  registerPaymentRules(registry);
  registerProductRules(registry);
  registerCampaignRules(registry);
  registerGeoRules(registry);
}

}  // namespace pdv::probe
