// Placeholder link model; replaced by the link records, chain and curves.
#include "view/PlaneScene.h"

// Keeps a list of planes in the order they were added and drops the first match on removal;
// farthestPlane gives index 0 when the list holds a record, else -1, and linkPairs returns an
// empty list.
void PlaneScene::addLinkRecord(planeBase* p, int, DataTable*, std::vector<int>)
{
    linkRecords.push_back({p, {}});
}

void PlaneScene::removeLinkRecord(planeBase* p)
{
    for (auto it = linkRecords.begin(); it != linkRecords.end(); ++it) {
        if (it->plane == p) {
            linkRecords.erase(it);
            return;
        }
    }
}

void PlaneScene::findHighlight() {}
int PlaneScene::farthestPlane() const
{
    return linkRecords.empty() ? -1 : 0;
}
void PlaneScene::buildLinkChain() {}
std::vector<LinkPair> PlaneScene::linkPairs(planeBase*, planeBase*) const
{
    return {};
}
void PlaneScene::drawLinks() {}
void PlaneScene::cutCorners(int, int) {}
