/*
 * Describes every field of the dive log form in one table: its field name, caption, kind of
 * widget, area (main area, owner line or a sub-page), grid row, column and span, drop-down items,
 * the table a link field names records of, and a tooltip hint. The table is built on the first
 * call and handed out by reference. `DiveLogForm::buildArea` walks it once per area to make the
 * cells, and `diveLogLinks` walks it to derive one link description per linked field.
 * `waterConditionsFor` narrows the water-condition choices by entry type, while the table itself
 * offers all of them. `letters` supplies the items of both pressure-group drop-downs.
 */
#include "ui/pages/dive_log_form.h"
#include "ui/pages/page_pieces.h"

namespace zaf::gui {

namespace {

// The 26 capital letters, A first and Z last, one item each, for the pressure-group drop-downs.
QStringList letters()
{
    QStringList items;
    for (char c = 'A'; c <= 'Z'; ++c)
        items.append(QString(QLatin1Char(c)));
    return items;
}

// The Environment sub-page's drop-down is built with this whole list, and `waterConditionsFor`
// falls back to it for any entry type it does not name.
const QStringList kAllWaterConditions = {"Low Tide", "High Tide", "Waves", "Chop", "Surge", "Calm"};

} // namespace

// Compares the entry type exactly, letter case included: "Shore Entry" gives three items, "Boat
// Entry" four, and anything else (an empty type, or "shore entry") all six.
QStringList waterConditionsFor(const QString& entryType)
{
    if (entryType == QLatin1String("Shore Entry"))
        return {"Normal", "High Tide", "Low Tide"};
    if (entryType == QLatin1String("Boat Entry"))
        return {"Calm", "Chop", "Surge", "Waves"};
    return kAllWaterConditions;
}

// The table is a function-local static, so it is built once, on the first call, and every caller
// shares it. Its order is the order `buildArea` makes cells in and `diveLogLinks` makes links.
// Row, column and span place each cell on its area's 24-column grid, and must leave free the cells
// `buildArea` fills itself: the depth unit button at row 2, columns 16-18; the surface interval at
// row 3, columns 0-5; the environment unit buttons; and the tank labels in columns 0-1 of the gas
// lines. Gas-mixture rows 3 and 4 go to the totals block as its rows 0 and 1. Owner fields ignore
// their positions: they are laid out in one line in table order.
const QVector<DiveFieldInfo>& diveLogFields()
{
    using K = DiveFieldKind;
    using A = DiveFieldArea;
    using L = DiveLinkTo;
    // Columns: the main area and the sub-pages are grids of 24 equal columns.
    static const QVector<DiveFieldInfo> infos = {
        // main area
        {fld::DiverName, "Diver Name", K::Link, A::Main, 0, 0, 5, {}, L::Divers},
        {fld::DiveNumber, "Dive #", K::Text, A::Main, 0, 5, 2},
        {fld::StartTime, "Start Time", K::Text, A::Main, 0, 7, 7, {}, L::None, "Dbl Click to pick date and time"},
        {fld::EndTime, "End Time", K::Text, A::Main, 0, 14, 7, {}, L::None, "Dbl Click to pick date and time"},
        {fld::BottomTime, "Dive Time", K::Text, A::Main, 0, 21, 3, {}, L::None, "Minutes"},
        {fld::Location, "Location", K::Location, A::Main, 1, 0, 6},
        {fld::DiveSite, "Dive Site", K::Link, A::Main, 1, 6, 6, {}, L::DiveSites},
        {fld::DiveOperation, "Dive Shop", K::Link, A::Main, 1, 12, 6, {}, L::DiveResources},
        {fld::DiveType, "Dive Type", K::List, A::Main, 1, 18, 6, diveTypeItems()},
        {fld::AirPressureStart, "Start PSI", K::Text, A::Main, 2, 0, 3},
        {fld::AirPressureEnd, "End PSI", K::Text, A::Main, 2, 3, 3},
        {fld::PSIUsed, "Used PSI", K::Text, A::Main, 2, 6, 3},
        {fld::SACRate, "SAC Rate", K::Text, A::Main, 2, 9, 3, {}, L::None, "Dbl Click for the SAC volume"},
        {fld::MaximumDepth, "Max. Depth", K::Text, A::Main, 2, 12, 4},
        // columns 16-18 of row 2: the depth unit button
        {fld::AverageDepth, "Avg. Depth", K::Text, A::Main, 2, 19, 5},
        {fld::Rating, "Dive Rating", K::List, A::Main, 4, 6, 3, ratingItems()},
        // columns 0-5 of row 3: the surface interval boxes
        {fld::PGStart, "Pressure Group", K::List, A::Main, 3, 6, 4, letters()},
        {fld::PGEnd, "", K::List, A::Main, 3, 10, 2, letters()},
        {fld::Gas, "Breathing Gas", K::List, A::Main, 3, 12, 6,
         {"Air", "EANx32", "EANx36", "Nitrox I", "Nitrox II", "Nitrox", "Heliox", "Trimix", "Oxygen"}},
        {fld::Deco, "Decompression", K::List, A::Main, 3, 18, 6, {"None", "Safety Stop", "In Water", "In Chamber"}},
        {fld::VFLabel, "Video/Film Label", K::Text, A::Main, 4, 0, 6},
        {fld::Comments, "Comments", K::Memo, A::Main, 4, 9, 15, {}, L::None, "Dbl Click to toggle full screen"},

        // owner line, under the sub-pages (captions beside the fields)
        {fld::OwnerName, "Owner", K::Shown, A::Owner, 0, 0, 1},
        {fld::OwnerEmail, "E-mail", K::Shown, A::Owner, 0, 1, 1},
        {fld::CopyOnServer, "Copy on Server", K::ShownCheck, A::Owner, 0, 2, 1},

        // Buddies
        {fld::DiveBuddy1, "Dive Buddy", K::Link, A::Buddies, 0, 0, 8, {}, L::Divers},
        {fld::DiveMaster, "Dive Master", K::Link, A::Buddies, 0, 8, 8, {}, L::Divers},
        {fld::DiveBuddy2, "Additional Buddies", K::Link, A::Buddies, 1, 0, 8, {}, L::Divers},
        {fld::DiveBuddy3, "", K::Link, A::Buddies, 1, 8, 8, {}, L::Divers},
        {fld::Divebuddy4, "", K::Link, A::Buddies, 1, 16, 8, {}, L::Divers},

        // Environment (unit buttons beside visibility, altitude and the temperatures)
        {fld::Visibility, "Visibility", K::Text, A::Environment, 0, 0, 4},
        {fld::WaterType, "Water Type", K::List, A::Environment, 0, 8, 5, {"Fresh Water", "Salt Water"}},
        {fld::EntryType, "Entry Type", K::List, A::Environment, 0, 13, 5, {"Boat Entry", "Shore Entry"}},
        {fld::WaterConditions, "Water Conditions", K::List, A::Environment, 0, 18, 6, kAllWaterConditions},
        {fld::DiveAltitude, "Altitude", K::Text, A::Environment, 1, 0, 4},
        {fld::Current, "Current", K::List, A::Environment, 1, 8, 5, {"None", "Light", "Moderate", "Fast"}},
        {fld::Weather, "Weather", K::List, A::Environment, 1, 13, 5,
         {"Clear", "Partly Cloudy", "Overcast", "Rain", "Stormy", "Snow"}},
        {fld::DayTime, "Time of Day", K::List, A::Environment, 1, 18, 6, {"Day", "Dawn", "Dusk", "Night"}},
        {fld::TemperatureWaterMin, "Water Min.", K::Text, A::Environment, 2, 0, 4},
        {fld::TemperatureWaterMax, "Water Max.", K::Text, A::Environment, 2, 4, 4},
        {fld::TemperatureAir, "Air Temp", K::Text, A::Environment, 2, 8, 5},

        // Dive Suit / Equipment
        {fld::Hood, "Hood", K::Check, A::Suit, 0, 0, 4},
        {fld::Gloves, "Gloves", K::Check, A::Suit, 0, 4, 4},
        {fld::Mitt, "Mitt", K::Check, A::Suit, 0, 8, 4},
        {fld::Boots, "Boots", K::Check, A::Suit, 0, 12, 4},
        {fld::Swimsuit, "Swimsuit", K::Check, A::Suit, 1, 0, 4},
        {fld::Skin, "Skin", K::Check, A::Suit, 1, 4, 4},
        {fld::Shorty, "Shorty", K::Check, A::Suit, 1, 8, 4},
        {fld::Wetsuit, "Wetsuit", K::Check, A::Suit, 1, 12, 4},
        {fld::Drysuit, "Drysuit", K::Check, A::Suit, 1, 16, 4},
        {fld::Weight, "Weight", K::Text, A::Suit, 2, 0, 4},
        {fld::Apparatus, "Apparatus", K::List, A::Suit, 2, 8, 5,
         {"None", "SCUBA", "Rebreather", "Surface Supplied", "Chamber", "Experimental"}},
        {fld::GasSource, "Gas Source", K::List, A::Suit, 2, 13, 5,
         {"Tank", "Compressor", "Air Banks", "Gas Banks", "Mix Maker"}},
        {fld::Computer, "Computer", K::Computer, A::Suit, 2, 18, 6},

        // Safety / Outcome
        {fld::Rest, "Rest", K::List, A::Safety, 0, 0, 4, {"Rested", "Tired", "Exhausted"}},
        {fld::Alcohol, "Alcohol", K::List, A::Safety, 0, 4, 4,
         {"None", "1 drink", "2 drinks", "3 drinks", "4 drinks", "5 drinks", "6 or more drinks"}},
        {fld::Exercise, "Exercise", K::List, A::Safety, 0, 8, 4, {"None", "Light", "Moderate", "Heavy"}},
        {fld::Medication, "Medication", K::List, A::Safety, 0, 12, 4, {"None"}},
        {fld::Comfort, "Comfort", K::List, A::Safety, 0, 16, 4, {"Comfortable", "Cold", "Very Cold", "Hot"}},
        {fld::Workload, "Workload", K::List, A::Safety, 0, 20, 4,
         {"Resting", "Light", "Moderate", "Severe", "Exhausting"}},
        {fld::Problems, "Problems", K::List, A::Safety, 1, 0, 4,
         {"None", "Equalization", "Vertigo", "Out of Air", "Buoyancy", "Shared Air", "Rapid Ascent",
          "Sea Sickness"}},
        {fld::EquipMalf, "Malfunction", K::List, A::Safety, 1, 4, 5,
         {"None", "Face Mask", "Fins", "Weight", "BCD", "Thermal Protection", "Dive Computer", "Depth Gauge",
          "Pressure Gauge", "Breathing Apparatus"}},
        {fld::Altitude, "Altitude within 48hrs", K::List, A::Safety, 1, 9, 7,
         {"No", "Commercial Aircraft", "Ground Transportation", "MedEvac Aircraft", "Unpressurized Aircraft"}},
        {fld::DCS, "Symptoms of DCS", K::List, A::Safety, 1, 16, 5, {"No", "Yes"}},
        {fld::SafetyComments, "Safety Comments", K::Memo, A::Safety, 2, 0, 16},

        // Gas Mixture: one line per tank (its label in columns 0-1); the totals beside the tanks,
        // in rows 3 and 4 of their own block.
        {fld::T1O2, "O2 %", K::Text, A::GasMixture, 0, 2, 2},
        {fld::T1N2, "N2 %", K::Text, A::GasMixture, 0, 4, 2},
        {fld::T1He, "He %", K::Text, A::GasMixture, 0, 6, 2},
        {fld::T1SPSI, "Start", K::Text, A::GasMixture, 0, 8, 3},
        {fld::T1EPSI, "End", K::Text, A::GasMixture, 0, 11, 3},
        {fld::T1T, "Time", K::Text, A::GasMixture, 0, 14, 3, {}, L::None, "Minutes into dive tank was changed"},
        {fld::T1S, "Size", K::Text, A::GasMixture, 0, 17, 3},
        {fld::T1P, "Rated", K::Text, A::GasMixture, 0, 20, 3},
        {fld::T2O2, "", K::Text, A::GasMixture, 1, 2, 2},
        {fld::T2N2, "", K::Text, A::GasMixture, 1, 4, 2},
        {fld::T2He, "", K::Text, A::GasMixture, 1, 6, 2},
        {fld::T2SPSI, "", K::Text, A::GasMixture, 1, 8, 3},
        {fld::T2EPSI, "", K::Text, A::GasMixture, 1, 11, 3},
        {fld::T2T, "", K::Text, A::GasMixture, 1, 14, 3, {}, L::None, "Minutes into dive tank was changed"},
        {fld::T2S, "", K::Text, A::GasMixture, 1, 17, 3},
        {fld::T2P, "", K::Text, A::GasMixture, 1, 20, 3},
        {fld::T3O2, "", K::Text, A::GasMixture, 2, 2, 2},
        {fld::T3N2, "", K::Text, A::GasMixture, 2, 4, 2},
        {fld::T3He, "", K::Text, A::GasMixture, 2, 6, 2},
        {fld::T3SPSI, "", K::Text, A::GasMixture, 2, 8, 3},
        {fld::T3EPSI, "", K::Text, A::GasMixture, 2, 11, 3},
        {fld::T3T, "", K::Text, A::GasMixture, 2, 14, 3, {}, L::None, "Minutes into dive tank was changed"},
        {fld::T3S, "", K::Text, A::GasMixture, 2, 17, 3},
        {fld::T3P, "", K::Text, A::GasMixture, 2, 20, 3},
        {fld::CFUsed, "Vol. Used", K::Text, A::GasMixture, 3, 0, 1},
        {fld::CFM, "Vol. / Min.", K::Text, A::GasMixture, 3, 1, 1},
        {fld::ACFMRate, "SAC Vol.", K::Text, A::GasMixture, 3, 2, 1},
        {fld::O2pp, "O2 p.p.", K::Text, A::GasMixture, 4, 0, 1},
        {fld::O2Exposure, "% O2 Exposr", K::Text, A::GasMixture, 4, 1, 1},
    };
    // The reference stays valid for the rest of the program, so callers iterate it directly on
    // each build.
    return infos;
}

// Makes one link for each field of kind Link, in table order. That is eight links: Diver Name,
// Dive Site and Dive Shop from the main area, plus the five buddy and dive master fields. Location
// has its own kind and gets none.
QVector<RecordLink> diveLogLinks(bool othersEntry)
{
    // Only the main area's links carry these two owner fields, and only when `othersEntry` is set;
    // every other link gets an empty list.
    const QVector<store::FieldName> owner{fld::OwnerName, fld::OwnerEmail};
    QVector<RecordLink> links;
    for (const DiveFieldInfo& info : diveLogFields()) {
        // Fields of any other kind, lookup-backed locations included, make no link.
        if (info.kind != DiveFieldKind::Link)
            continue;
        // Divers and DiveSites map to their own tables; every other value maps to DiveResources.
        // For example, Dive Shop (`DiveLinkTo::DiveResources`) maps to the resources table. Each
        // Link entry in the table names a target, so `DiveLinkTo::None` never reaches this choice.
        const LinkedTable to = info.link == DiveLinkTo::Divers      ? LinkedTable::Divers
                               : info.link == DiveLinkTo::DiveSites ? LinkedTable::DiveSites
                                                                    : LinkedTable::DiveResources;
        // The buddies' names sit on their own sub-page; the diver, site and shop on the main area.
        const bool ownersRecord = othersEntry && info.area == DiveFieldArea::Main;
        // With `othersEntry` true, Diver Name gets the owner fields while Dive Buddy gets an empty
        // list. The third member is always left empty here.
        links.append({info.field, to, {}, ownersRecord ? owner : QVector<store::FieldName>{}});
    }
    // An empty result is possible only if the table held no Link fields; the shown table yields
    // eight.
    return links;
}

} // namespace zaf::gui
