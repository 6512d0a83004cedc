/*
 * Gives the field visitor the Name that derived shop items share.
 */
#include "services/ShopItem.h"

#include "platform/assets/Fields.h"

namespace kf {

void ShopItem::Describe(FieldVisitor& f) { f("Name", Name); }

}  // namespace kf
