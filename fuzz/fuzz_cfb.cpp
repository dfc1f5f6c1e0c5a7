// The compound-file reader over arbitrary bytes: every stream of the root
// storage is taken out, copied and in place, and the two must agree; damage
// must end in an AppError, never a crash or a hang.
#include "base/apperror.h"
#include "sheets/cfb_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const CfbFile file(bytes);
        for (const QString &name : file.streamNames()) {
            if (file.stream(name) != file.streamInPlace(name))
                __builtin_trap();
        }
    } catch (const AppError &) {
    }
    return 0;
}
