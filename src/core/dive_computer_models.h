#pragma once

#include <QString>
#include <QStringList>

namespace zaf::divecomputer {

/// The dive computers the program knows, by the code records and settings store for them
/// (`ComputerType`, the configured model). Codes 7 to 9 are reserved.
enum class Model { HyperAqualand = 1, Cobra = 2, Vyper = 3, Spyder = 4, MatrixMaster = 5, Stinger = 6, AladinAirZ = 10 };

/// How a model's memory is read, which also decides how its records are drawn.
enum class Protocol {
    HyperAqualand, ///< the digit stream of the Hyper Aqualand
    SuuntoCobra,   ///< Cobra, Vyper and Stinger: one command a dive
    SuuntoSpyder,  ///< the Spyder's memory read in blocks
    MatrixMaster,  ///< bits clocked over two signal lines
    NotAvailable,  ///< known by name, not downloaded yet
};

/// One row of the model table.
struct ModelInfo {
    Model model;
    QString name;      ///< as the diver picks it
    QString shortName; ///< as the download's procedures name it ("Cobra")
    Protocol protocol;

    int code() const { return int(model); }
    /// The Suunto protocols share the drawing of their profiles and their dive stamps.
    bool suunto() const { return protocol == Protocol::SuuntoCobra || protocol == Protocol::SuuntoSpyder; }
};

/// The model code of the first and the last model.
constexpr int FirstModel = 1;
constexpr int LastModel = 10;

/// The row of model `code`; null for a code no model has (the reserved ones among them).
const ModelInfo* modelInfo(int code);
/// The row of a model by its short name ("Vyper"); null when none has it.
const ModelInfo* modelByShortName(const QString& shortName);

/// The ten model names in code order (code 1 first); codes 7 to 9 are "Reserved".
const QStringList& modelNames();
/// The names offered to the diver: every name but "Reserved", sorted.
QStringList offeredModelNames();
/// The name of model `code`; empty for a code outside 1 … 10.
QString modelName(int code);
/// The code (1 … 10) of a model name; 0 for an unknown name or "Reserved".
int modelNumber(const QString& name);

} // namespace zaf::divecomputer
