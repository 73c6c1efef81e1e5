// libFuzzer target for view files: whatever the bytes, a document is refused with a reason or
// read within the limits, and what is read writes out and reads back as the same view.
#include "viewfile/ViewFile.h"

#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    ViewFile view;
    QString error;
    if (!ViewFile::fromJson(bytes, view, error)) {
        check(!error.isEmpty(), "a refusal says why");
        return 0;
    }
    check(view.planes.size() <= size_t(ViewFile::maxPlanes), "no more planes than a view holds");

    ViewFile again;
    QString againError;
    check(ViewFile::fromJson(view.toJson(), again, againError), "a written view reads back");
    check(again.dataFile == view.dataFile, "the data file reads back");
    check(again.planes.size() == view.planes.size(), "every plane reads back");
    for (size_t i = 0; i < view.planes.size(); ++i) {
        const ViewPlane& a = view.planes[i];
        const ViewPlane& b = again.planes[i];
        check(a.kind == b.kind && a.flat == b.flat && a.highlighted == b.highlighted,
              "a plane's kind, flat state and highlight read back");
        check(a.columns.size() == b.columns.size() && a.colours.size() == b.colours.size(),
              "a plane's columns and colours read back");
    }
    return 0;
}
