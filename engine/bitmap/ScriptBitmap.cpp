#include "engine/bitmap/ScriptBitmap.h"

namespace velumo::engine {

std::shared_ptr<ScriptBitmap> ScriptBitmap::create(
    int width, int height, bool transparent, std::uint32_t premultipliedFill, MemoryBudget* budget)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    std::shared_ptr<ScriptBitmap> bitmap(new ScriptBitmap(budget, transparent));
    if (!bitmap->m_memory.reserve(std::size_t(width) * std::size_t(height) * 4))
        return nullptr;
    bitmap->m_image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    if (bitmap->m_image.isNull())
        return nullptr;
    bitmap->m_image.fill(premultipliedFill);
    return bitmap;
}

void ScriptBitmap::dispose()
{
    m_image = QImage();
    m_memory.release();
}

} // namespace velumo::engine
