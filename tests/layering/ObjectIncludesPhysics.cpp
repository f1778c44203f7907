// Never part of a program: the layering test builds it to show that a folder reaching up the layers does
// not compile. It links only what the object model links, and the object model sits below physics.
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

int layeringProbe() { return 0; }
