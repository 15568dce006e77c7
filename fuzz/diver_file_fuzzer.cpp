// The diver file ("user.zaf"): any bytes give the slots their whole records hold, and the
// table written from them reads back as the same divers.

#include "core/diver_file.h"
#include "fuzz_check.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using zaf::DiverTable;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    DiverTable table;
    const QStringList names = table.decode(bytes);
    const int records = std::clamp(int(bytes.size() / DiverTable::RecordSize), 1, DiverTable::SlotCount);
    FUZZ_CHECK(names.size() == records, QString::number(names.size()));

    QStringList stored; // the divers a write keeps, in slot order
    for (int k = 1; k <= DiverTable::SlotCount; ++k) {
        const zaf::DiverSlot& slot = table.slot(k);
        FUZZ_CHECK(slot.name.size() <= 20 && slot.password.size() <= 20 && slot.email.size() <= 50, slot.name);
        if (k <= names.size())
            FUZZ_CHECK(slot.name == names[k - 1], slot.name);
        if (slot.name > QLatin1String(" "))
            stored.append(slot.name);
        // Every diver the login lists can be found by name.
        if (!slot.isFree())
            FUZZ_CHECK(table.slot(table.find(slot.name)).name == slot.name, slot.name);
    }

    const QByteArray written = table.encode();
    FUZZ_CHECK(written.size() == stored.size() * DiverTable::RecordSize, QString::number(written.size()));
    DiverTable again;
    const QStringList reread = again.decode(written);
    if (!stored.isEmpty())
        FUZZ_CHECK(reread == stored, reread.join(QLatin1Char('|')));
    for (int k = 1, from = 1; k <= stored.size(); ++k, ++from) {
        while (!(table.slot(from).name > QLatin1String(" ")))
            ++from;
        const zaf::DiverSlot& a = table.slot(from);
        const zaf::DiverSlot& b = again.slot(k);
        FUZZ_CHECK(a.name == b.name && a.password == b.password && a.email == b.email, a.name);
    }
    FUZZ_CHECK(again.encode() == written, "writing again changed the bytes");
    return 0;
}
