#include "app/DriverModules.h"

#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <string>
#include <vector>

namespace DriverModules {

int keepLoaded()
{
#if defined(__SANITIZE_ADDRESS__)
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/"))
                static_cast<std::vector<std::string>*>(found)->push_back(info->dlpi_name);
            return 0;
        },
        &drivers);
    int kept = 0;
    for (const std::string& driver : drivers) {
        // RTLD_NOLOAD takes only a module already there; RTLD_NODELETE keeps it mapped. The
        // handle is left open on purpose.
        if (dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE))
            ++kept;
    }
    return kept;
#else
    return 0;
#endif
}

} // namespace DriverModules
