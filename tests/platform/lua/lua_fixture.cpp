/*
 * Declares four test classes with their bases, then binds them into one state, bases ahead of
 * derived classes, so that tests can use inherited members and overloads.
 */
#include "tests/platform/lua/lua_fixture.h"

namespace kova::platform::testing {

void BindAnimals(lua_State* L) {
  DeclareClass<Animal>("Animal");
  DeclareClass<Dog, Animal>("Dog");
  DeclareClass<Puppy, Dog>("Puppy");
  DeclareClass<Cat, Animal>("Cat");
  // A braced value fills a missing trailing argument: Add(1) runs as Add(1, 10).
  lua::Class<Animal>(L, "Animal")
      .Constructor<>()
      .Constructor<std::string, int>({Value(4)})
      .Method("Describe", &Animal::Describe)
      .Method("Add", &Animal::Add, {Value(10)})
      .Property("Name", &Animal::Name, &Animal::SetName)
      .Field("legs", &Animal::legs)
      .Field("id", &Animal::id);
  lua::Class<Dog, Animal>(L, "Dog").Constructor<std::string>().Method("Bark", &Dog::Bark, {Value(1)});
  lua::Class<Puppy, Dog>(L, "Puppy").Constructor<std::string>();
  lua::Class<Cat, Animal>(L, "Cat").Constructor<std::string>();
}

}  // namespace kova::platform::testing
