// The lazily created single instance of a table class. Instance() creates it on first use and
// runs its Init (which loads the table); when Init throws, no instance is kept, so the next
// access tries again.
#pragma once
#include <memory>

namespace game {

template <class T>
class Singleton {
 public:
  virtual ~Singleton() = default;
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

  static T& Instance() {
    if (!_Instance) {
      std::unique_ptr<T> fresh(new T());
      static_cast<Singleton&>(*fresh).Init();
      _Instance = std::move(fresh);
    }
    return *_Instance;
  }
  static bool HasInstance() { return _Instance != nullptr; }
  // Drops the instance so the next access loads again; for tests and tools that switch data folders.
  static void Release() { _Instance.reset(); }

 protected:
  Singleton() = default;
  virtual void Init() {}

 private:
  static inline std::unique_ptr<T> _Instance;
};

}  // namespace game
