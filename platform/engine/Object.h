// Every engine object carries an id with a generation, so a reference to a destroyed object reads as none.
#pragma once

#include "platform/engine/Ref.h"

namespace engine {

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }

    // The live object with this id, or nullptr once it has been destroyed.
    static Object* Lookup(ObjectId id) { return LookupObject(id); }

  protected:
    // Marks the object as gone for every reference before its memory is released.
    void Unregister();

  private:
    ObjectId id_;
};

} // namespace engine
