// Values a computation overwrites as scratch, saved when it starts and put
// back when it ends, so that the state keeps describing what it described
// before. The values are copied into the guard: nothing is allocated.
#ifndef HELIXOR_MODEL_SAVED_VALUES_H_
#define HELIXOR_MODEL_SAVED_VALUES_H_

#include <tuple>

namespace helixor {

template <typename... T>
class SavedValues {
 public:
  explicit SavedValues(T&... places) : places_(places...), values_(places...) {}
  SavedValues(const SavedValues&) = delete;
  SavedValues& operator=(const SavedValues&) = delete;
  ~SavedValues() { places_ = values_; }

 private:
  std::tuple<T&...> places_;
  std::tuple<T...> values_;
};

template <typename... T>
SavedValues(T&...) -> SavedValues<T...>;

}  // namespace helixor

#endif  // HELIXOR_MODEL_SAVED_VALUES_H_
