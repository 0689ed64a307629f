/*
 * Gives the list under data.key of an answer, or a shared empty array when that is not an array.
 */
#include "core/paging/AnswerList.h"

namespace core {

const Value& answerList(const Value& answer, const std::string& key) {
  static const Value empty = Value::array();
  const Value& list = sys::member(sys::member(answer, "data"), key);
  return list.is_array() ? list : empty;
}

}  // namespace core
