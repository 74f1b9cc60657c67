// Fixed-size arrays indexed from 1, as the model's formulas and tables count
// them. Two-dimensional arrays are stored column by column, so that a column
// is a contiguous run of values. Indices are checked in debug builds only:
// every index that comes from input is checked by its reader.
#ifndef HELIXOR_SUPPORT_ARRAY_H_
#define HELIXOR_SUPPORT_ARRAY_H_

#include <cassert>

namespace helixor {

template <typename T, int N>
struct Array1 {
  T v[N];

  T& operator()(int i) {
    assert(i >= 1 && i <= N);
    return v[i - 1];
  }
  const T& operator()(int i) const {
    assert(i >= 1 && i <= N);
    return v[i - 1];
  }
  T* data() { return v; }
  const T* data() const { return v; }
  static constexpr int size() { return N; }
};

template <typename T, int Rows, int Cols>
struct Array2 {
  T v[Rows * Cols];

  T& operator()(int i, int j) {
    assert(i >= 1 && i <= Rows && j >= 1 && j <= Cols);
    return v[(j - 1) * Rows + (i - 1)];
  }
  const T& operator()(int i, int j) const {
    assert(i >= 1 && i <= Rows && j >= 1 && j <= Cols);
    return v[(j - 1) * Rows + (i - 1)];
  }
  T* data() { return v; }
  const T* data() const { return v; }
  static constexpr int rows() { return Rows; }
  static constexpr int cols() { return Cols; }
};

}  // namespace helixor

#endif  // HELIXOR_SUPPORT_ARRAY_H_
