// The base of a controller that owns one model and is its only writer. See docs/models.md.
//
// The model is a protected base, so the controller offers a setter that needs nothing added with a using-declaration,
// while everyone else gets the model as const.
#pragma once

namespace CorvaneClient
{

class CControllerManager;

template <class Model>
class CController : protected Model
{
public:
    using Model::Model;

    const Model& GetModel() const { return *this; }
};

} // namespace CorvaneClient
