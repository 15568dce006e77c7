#pragma once

namespace zaf::store {
class TData_Form;
}

namespace zaf::server {

/// Re-stamps `Shared` on the logged-in diver's own records with the switch that changed;
/// the record rules then queue every one of them for the next synchronization.
/// `Reset_divers_flag`: the Divers records, with "Share Contact Information".
void Reset_divers_flag(store::TData_Form& data);
/// `Reset_pictures_flag`: the Pictures records, with "Enable Picture Sharing".
void Reset_pictures_flag(store::TData_Form& data);
/// `Reset_others_flag`: dive log, sites, resources, trips, equipment and dive computer
/// records, with "Enable Record Sharing".
void Reset_others_flag(store::TData_Form& data);

/// What the configuration window asks for when a sharing switch really changed: "pictures",
/// "divers", or "records" (all three routines, divers first).
void restampSharing(store::TData_Form& data, const char* which);

} // namespace zaf::server
