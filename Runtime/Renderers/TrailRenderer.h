// TrailRenderer: leaves a fading ribbon behind its moving game object. Once
// a frame it forgets points older than its lifetime and records the
// object's position when it has moved far enough; a draw builds the strip
// from the object's current position back to the oldest point, coloured
// along a five-colour table. It can destroy its object once a trail it
// showed has run out.
#pragma once

#include <array>
#include <deque>

#include "Runtime/Objects/LinkedList.h"
#include "Runtime/Renderers/LineBuilder.h"
#include "Runtime/Renderers/Renderer.h"

class TrailRenderer : public Renderer
{
    DECLARE_OBJECT_CLASS(TrailRenderer, Renderer, 96, false)
public:
    struct RecordedPoint
    {
        Vector3f position;
        float time;
    };
    // Entry 0 at the head, entry 4 at the tail; stored as five named colours.
    struct Colors
    {
        std::array<ColorRGBA32, 5> entries;
        static const char* GetTypeString() { return "Gradient"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer);
    };

    TrailRenderer(MemLabelIdentifier label, ObjectCreationMode mode);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    void AwakeFromLoad(int awakeMode) override;
    void Reset() override;
    void Deactivate(int operation) override;
    void CleanupBeforeDestroy() override;
    void UpdateTransformInfo() override;
    void Render(int subsetIndex, const VertexChannelMap& channels) override;

    // Expiry, recording, bounds growth and the autodestruct, at `now`.
    void UpdateTrail(float now);
    // The transform-changed message: the renderer's, then the next update may record.
    void TrailTransformChanged();

    // Newest first.
    const std::deque<RecordedPoint>& GetRecordedPoints() const { return m_Points; }
    const MinMaxAABB& GetStoredBounds() const { return m_StoredBounds; }
    bool HasShownTrail() const { return m_Shown; }
    const Colors& GetColors() const { return m_Colors; }
    float GetTime() const { return m_Time; }
    float GetMinVertexDistance() const { return m_MinVertexDistance; }
    bool GetAutodestruct() const { return m_Autodestruct; }
    const LineParameters& GetParameters() const { return m_Parameters; }

    // Runs every active trail's update at the frame clock; the player loop
    // calls it once a frame.
    static void UpdateTrails();
    // Registers the transform-changed handler.
    static void InitializeClass();

private:
    void QueueUpdate(bool queue);
    // A lifetime that is not finite reads as 0, reported once per trail.
    float Lifetime();

    ListNode<TrailRenderer> m_UpdateNode{this};
    bool m_Moved = false;
    bool m_Shown = false;
    bool m_ReportedLifetime = false;
    std::deque<RecordedPoint> m_Points;
    MinMaxAABB m_StoredBounds{};
    Colors m_Colors{};
    LineParameters m_Parameters;
    float m_Time = 0.0f;
    float m_MinVertexDistance = 0.0f;
    bool m_Autodestruct = false;
};
