/*
 * Reads lists from answers, returning a shared static empty array whenever the member is missing
 * or not a list.
 */
#include "logic/core/paging/AnswerList.h"

namespace core {

const Value& memberList(const Value& object, const std::string& key) {
  static const Value empty = Value::array();
  const Value& list = sys::member(object, key);
  return list.is_array() ? list : empty;
}

const Value& answerList(const Value& answer, const std::string& key) {
  return memberList(sys::member(answer, "data"), key);
}

}  // namespace core
