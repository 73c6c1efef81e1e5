/*
 * Keeps the base of each display-list block in one process-wide table, by context and then by key.
 * Lookups and insertions go by the context that is current on the calling thread, and a 0 from
 * find tells the caller to build the block and hand it to insert. The first insertion for a
 * context hooks its destruction, and that hook takes the context's entries out again.
 */
#include "planes/FontCache.h"

#include <QObject>
#include <QOpenGLContext>
#include <map>

namespace {

struct Entry
{
    unsigned int listBase = 0;
    FontCache::Release release = nullptr;
};

using Blocks = std::map<QString, Entry>;

std::map<QOpenGLContext*, Blocks>& blocksByContext()
{
    static std::map<QOpenGLContext*, Blocks> blocks;
    return blocks;
}

// Both destruction signals of a context lead here. The later one finds no entry and returns, so a
// block is not released twice.
void forgetContext(QOpenGLContext* context)
{
    auto& all = blocksByContext();
    const auto found = all.find(context);
    if (found == all.end())
        return;
    // Released explicitly only when that is safe; otherwise the lists go with the context.
    if (QOpenGLContext::currentContext() == context) {
        for (const auto& [key, entry] : found->second)
            if (entry.release)
                entry.release(entry.listBase);
    }
    all.erase(found);
}

} // namespace

unsigned int FontCache::find(const QString& key)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return 0;
    const auto& all = blocksByContext();
    const auto blocks = all.find(context);
    if (blocks == all.end())
        return 0;
    const auto entry = blocks->second.find(key);
    return entry == blocks->second.end() ? 0 : entry->second.listBase;
}

bool FontCache::insert(const QString& key, unsigned int listBase, Release release)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context || listBase == 0)
        return false;
    auto& all = blocksByContext();
    if (all.find(context) == all.end()) {
        // The address of a destroyed context may come back for a new one: drop its entries.
        QObject::connect(
            context, &QOpenGLContext::aboutToBeDestroyed, context,
            [context] { forgetContext(context); }, Qt::DirectConnection);
        // By the time destroyed is emitted, the QOpenGLContext part of the object is gone;
        // forgetContext may therefore compare the pointer and use it as a key, but must not
        // dereference it.
        QObject::connect(context, &QObject::destroyed, [context] { forgetContext(context); });
    }
    all[context][key] = {listBase, release};
    return true;
}

int FontCache::size()
{
    int count = 0;
    for (const auto& [context, blocks] : blocksByContext())
        count += static_cast<int>(blocks.size());
    return count;
}
