// The objects a scene graph holds. The graph updates them, deletes one (after Release) the first
// time its Update reports it finished, and draws the rest; it asks only for a position, a
// radius and a view depth. 3D objects live in world units, 2D ones in landscape pixels.
// The order of the virtual operations is part of the design: subclasses append their own.
#pragma once

#include "engine/math.h"

class Renderer;

class SceneObject {
public:
    virtual ~SceneObject() = default;
    virtual void Release() {}
    // Three consecutive floats: x, y, z.
    virtual const float* GetPosition() const = 0;
    virtual float GetRadius() const { return 0; }
    virtual float GetDistance() const { return 0; }
    virtual void SetDistance(float) {}
    // True when the object is finished and its graph should delete it.
    virtual bool Update(float) { return false; }
    virtual void Draw(Renderer&) {}
};

class SceneObject3D : public SceneObject {
public:
    const float* GetPosition() const override { return &position.x; }
    float GetRadius() const override { return radius; }
    float GetDistance() const override { return distance; }
    void SetDistance(float d) override { distance = d; }
    bool Update(float) override { return false; }
    void Draw(Renderer&) override {}
    // What a camera following this object starts from; the position field supplies the
    // translation, so only the orientation of this matrix matters to the camera.
    virtual const Matrix4* GetWorldMatrix() const { return &kIdentityMatrix; }

    Vector3 position;
    float radius = 1.0f;
    float distance = 0;
};

class SceneObject2D : public SceneObject {
public:
    const float* GetPosition() const override { return &x; }
    bool Update(float) override { return false; }
    void Draw(Renderer&) override {}
    virtual void SetPosition(float x_, float y_) {
        x = x_;
        y = y_;
        z = 0;
    }

    float x = 0;
    float y = 0;
    float z = 0;
};
