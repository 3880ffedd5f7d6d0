// A unit's connections, its callbacks and its share of a block's mix.
#include "Platform/AudioKit/DSP.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/AudioKit/AudioKitFaults.h"
#include "Platform/AudioKit/System.h"

namespace
{
// Runs one unit of a pull-driven mixing graph and the edits to that graph. A reader calls Mix,
// which has Produce compute the block once; Produce sums the inputs through SumInputs, then
// applies the unit's role. Sample buffers come from a shared pool, and the held flag travels with
// a result to say whether its buffer may be given back. A link sits in two lists, the receiver's
// m_Inputs and the source's m_Outputs, while its optional connection belongs to the receiver.
// Link, Unlink, Detach and ConnectionOf take no lock and expect the graph mutex to be held.
template <class List, class T> void EraseOne(List& list, T value)
{
    auto found = std::find(list.begin(), list.end(), value);
    if (found != list.end())
        list.erase(found);
}

// Cuts the text to fit and terminates it either way: capacity 4 turns "reverb" into "rev".
// Capacity must be at least 1, because the terminator is written even when nothing is copied.
void CopyTerminated(char* target, size_t capacity, const char* source)
{
    size_t length = 0;
    while (length + 1 < capacity && source[length] != '\0')
        ++length;
    std::memcpy(target, source, length);
    target[length] = '\0';
}
}  // namespace

FMOD_DSP_DESCRIPTION AudioKitUnitDescription(const char* name)
{
    // Value initialisation leaves the callbacks null, which RunCreate, reset and Destroy take as
    // nothing to run.
    FMOD_DSP_DESCRIPTION description{};
    CopyTerminated(description.name, sizeof(description.name), name);
    return description;
}

namespace FMOD
{
FMOD_RESULT DSPConnection::setMix(float volume)
{
    // The finite test is needed beside the sign test: NaN compares false with 0 and would
    // otherwise reach every sample of the sum.
    if (!std::isfinite(volume) || volume < 0.0f)
        return FMOD_ERR_INVALID_PARAM;
    // A connection keeps no system pointer of its own, so it reaches the graph mutex through the
    // receiving unit.
    System* system = nullptr;
    m_Output->getSystemObject(&system);
    std::lock_guard<std::mutex> lock(system->GraphMutex());
    m_Mix = volume;
    return FMOD_OK;
}

FMOD_RESULT DSPConnection::getMix(float* volume)
{
    if (volume == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *volume = m_Mix;
    return FMOD_OK;
}

FMOD_RESULT DSPConnection::getInput(DSP** input)
{
    if (input == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *input = m_Input;
    return FMOD_OK;
}

FMOD_RESULT DSPConnection::getOutput(DSP** output)
{
    if (output == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *output = m_Output;
    return FMOD_OK;
}

// The search comes first so that an input has at most one connection here, and repeated requests
// return the same pointer until the link ends.
DSPConnection* DSP::ConnectionOf(DSP* input)
{
    for (DSPConnection* connection : m_Connections)
        if (connection->InputUnit() == input)
            return connection;
    m_Connections.push_back(new DSPConnection(input, this));
    return m_Connections.back();
}

// Looks up without creating, unlike ConnectionOf, so mixing a link nobody asked about allocates
// nothing.
float DSP::MixOf(const DSP* input) const
{
    for (const DSPConnection* connection : m_Connections)
        if (connection->InputUnit() == input)
            return connection->Mix();
    return 1.0f;
}

// Frees the connection, so pointers handed out by addInput, getInput or getOutput for this link
// dangle afterwards. A link that never had a connection is left as it is.
void DSP::DropConnection(const DSP* input)
{
    for (auto at = m_Connections.begin(); at != m_Connections.end(); ++at)
        if ((*at)->InputUnit() == input)
        {
            delete *at;
            m_Connections.erase(at);
            return;
        }
}

// The state handed to the callbacks points back at this object, so a unit has to stay at one
// address. User data starts as the description's and is then changed on its own by setUserData.
DSP::DSP(System* system, Role role, const FMOD_DSP_DESCRIPTION& description)
    : m_System(system), m_Role(role), m_Description(description), m_State{this, nullptr, 0},
      m_UserData(description.userdata)
{}

FMOD_RESULT DSP::RunCreate()
{
    if (m_Description.create == nullptr)
        return FMOD_OK;
    return m_Description.create(&m_State);
}

// The order matters: the unit leaves the system and the graph under the mutex first, so no
// neighbour still lists it when Destroy runs the release callback and frees it.
FMOD_RESULT DSP::release()
{
    if (m_Role != Role::kEffect)
        return FMOD_ERR_INVALID_HANDLE;
    m_System->EndChannelsOfUnit(this);
    {
        std::lock_guard<std::mutex> lock(m_System->GraphMutex());
        m_System->ForgetUnit(this);
        Detach();
    }
    Destroy();
    return FMOD_OK;
}

FMOD_RESULT DSP::remove()
{
    if (m_Role != Role::kEffect)
        return FMOD_ERR_INVALID_HANDLE;
    std::lock_guard<std::mutex> lock(m_System->GraphMutex());
    m_System->UnhookUnit(this);
    Detach();
    return FMOD_OK;
}

// Leaves the neighbours' lists alone, so a unit still linked must go through Detach first. The
// callback runs while the state is still whole, and no member may be touched after the delete.
void DSP::Destroy()
{
    if (m_Description.release != nullptr)
        m_Description.release(&m_State);
    for (DSPConnection* connection : m_Connections)
        delete connection;
    delete this;
}

// Only the first input is carried over to the outputs; further inputs just lose their link. With A
// feeding this unit and this unit feeding B, A ends up feeding B directly.
void DSP::Detach()
{
    // What fed this unit feeds its outputs now, so a chain closes over the gap.
    DSP* below = m_Inputs.empty() ? nullptr : m_Inputs.front();
    for (DSP* output : m_Outputs)
    {
        auto at = std::find(output->m_Inputs.begin(), output->m_Inputs.end(), this);
        // The gain set on the old link goes with it, so the link that closes the gap mixes at 1
        // until a new connection sets another gain.
        output->DropConnection(this);
        // Only effects close the gap. An output that already has the lower unit as an input loses
        // this slot instead, which keeps an input from being listed and summed twice.
        if (below != nullptr && m_Role == Role::kEffect &&
            std::find(output->m_Inputs.begin(), output->m_Inputs.end(), below) == output->m_Inputs.end())
        {
            *at = below;
            below->m_Outputs.push_back(output);
        }
        else
            output->m_Inputs.erase(at);
    }
    for (DSP* input : m_Inputs)
        EraseOne(input->m_Outputs, this);
    m_Inputs.clear();
    m_Outputs.clear();
    for (DSPConnection* connection : m_Connections)
        delete connection;
    m_Connections.clear();
}

// Does not look for an existing link; addInput does that before calling. A second entry would be
// mixed twice and only half removed by Unlink, which erases one.
void DSP::Link(DSP* input)
{
    m_Inputs.push_back(input);
    input->m_Outputs.push_back(this);
}

void DSP::Unlink(DSP* input)
{
    DropConnection(input);
    EraseOne(m_Inputs, input);
    EraseOne(input->m_Outputs, this);
}

FMOD_RESULT DSP::getSystemObject(System** system)
{
    if (system == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *system = m_System;
    return FMOD_OK;
}

// Refuses the unit itself and an input already present. The connection is made only when the
// caller asks for it; without one the input mixes at gain 1.
FMOD_RESULT DSP::addInput(DSP* input, DSPConnection** connection)
{
    if (input == nullptr || input == this)
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::mutex> lock(m_System->GraphMutex());
    if (std::find(m_Inputs.begin(), m_Inputs.end(), input) != m_Inputs.end())
        return FMOD_ERR_DSP_CONNECTION;
    Link(input);
    if (connection != nullptr)
        *connection = ConnectionOf(input);
    return FMOD_OK;
}

// Works in either direction: the target may be an input, an output or both, and each link found is
// cut. No gap is closed here, unlike in Detach.
FMOD_RESULT DSP::disconnectFrom(DSP* target)
{
    if (target == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::mutex> lock(m_System->GraphMutex());
    auto inInputs = std::find(m_Inputs.begin(), m_Inputs.end(), target);
    auto inOutputs = std::find(m_Outputs.begin(), m_Outputs.end(), target);
    if (inInputs == m_Inputs.end() && inOutputs == m_Outputs.end())
        return FMOD_ERR_DSP_NOTFOUND;
    if (inInputs != m_Inputs.end())
    {
        m_Inputs.erase(inInputs);
        EraseOne(target->m_Outputs, this);
        DropConnection(target);
    }
    if (inOutputs != m_Outputs.end())
    {
        m_Outputs.erase(inOutputs);
        EraseOne(target->m_Inputs, this);
        target->DropConnection(this);
    }
    return FMOD_OK;
}

FMOD_RESULT DSP::disconnectAll(bool inputs, bool outputs)
{
    std::lock_guard<std::mutex> lock(m_System->GraphMutex());
    if (inputs)
    {
        for (DSP* input : m_Inputs)
            EraseOne(input->m_Outputs, this);
        m_Inputs.clear();
        // m_Connections holds only links into this unit, so cutting the inputs empties it.
        // Connections towards the outputs live in those units and are dropped below.
        for (DSPConnection* connection : m_Connections)
            delete connection;
        m_Connections.clear();
    }
    if (outputs)
    {
        for (DSP* output : m_Outputs)
        {
            EraseOne(output->m_Inputs, this);
            output->DropConnection(this);
        }
        m_Outputs.clear();
    }
    return FMOD_OK;
}

FMOD_RESULT DSP::getNumInputs(int* count)
{
    if (FMOD_RESULT failure = FMOD_TakeFailure(FMOD_KITCALL::DSP_getNumInputs))
        return failure;
    if (count == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *count = static_cast<int>(m_Inputs.size());
    return FMOD_OK;
}

FMOD_RESULT DSP::getNumOutputs(int* count)
{
    if (count == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *count = static_cast<int>(m_Outputs.size());
    return FMOD_OK;
}

FMOD_RESULT DSP::getInput(int index, DSP** input, DSPConnection** connection)
{
    // A failure taken here ends the call before the arguments are checked or written.
    if (FMOD_RESULT failure = FMOD_TakeFailure(FMOD_KITCALL::DSP_getInput))
        return failure;
    if (input == nullptr || index < 0 || index >= static_cast<int>(m_Inputs.size()))
        return FMOD_ERR_INVALID_PARAM;
    *input = m_Inputs[index];
    if (connection != nullptr)
    {
        // ConnectionOf may append to m_Connections, so it needs the mutex.
        std::lock_guard<std::mutex> lock(m_System->GraphMutex());
        *connection = ConnectionOf(*input);
    }
    return FMOD_OK;
}

FMOD_RESULT DSP::getOutput(int index, DSP** output, DSPConnection** connection)
{
    if (FMOD_RESULT failure = FMOD_TakeFailure(FMOD_KITCALL::DSP_getOutput))
        return failure;
    if (output == nullptr || index < 0 || index >= static_cast<int>(m_Outputs.size()))
        return FMOD_ERR_INVALID_PARAM;
    *output = m_Outputs[index];
    if (connection != nullptr)
    {
        std::lock_guard<std::mutex> lock(m_System->GraphMutex());
        *connection = (*output)->ConnectionOf(this);
    }
    return FMOD_OK;
}

FMOD_RESULT DSP::setActive(bool active)
{
    std::lock_guard<std::mutex> lock(m_System->GraphMutex());
    m_Active = active;
    return FMOD_OK;
}

FMOD_RESULT DSP::getActive(bool* active)
{
    if (active == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *active = m_Active;
    return FMOD_OK;
}

FMOD_RESULT DSP::setBypass(bool bypass)
{
    if (FMOD_RESULT failure = FMOD_TakeFailure(FMOD_KITCALL::DSP_setBypass))
        return failure;
    std::lock_guard<std::mutex> lock(m_System->GraphMutex());
    m_Bypass = bypass;
    return FMOD_OK;
}

FMOD_RESULT DSP::getBypass(bool* bypass)
{
    if (bypass == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *bypass = m_Bypass;
    return FMOD_OK;
}

// Each pointer is optional and null skips it. The configuration size is reported as 0 by 0.
FMOD_RESULT DSP::getInfo(char* name, unsigned int* version, int* channels, int* configwidth, int* configheight)
{
    if (name != nullptr)
        CopyTerminated(name, sizeof(m_Description.name), m_Description.name);
    if (version != nullptr)
        *version = m_Description.version;
    if (channels != nullptr)
        *channels = m_Description.channels;
    if (configwidth != nullptr)
        *configwidth = 0;
    if (configheight != nullptr)
        *configheight = 0;
    return FMOD_OK;
}

FMOD_RESULT DSP::setUserData(void* userdata)
{
    m_UserData = userdata;
    return FMOD_OK;
}

FMOD_RESULT DSP::getUserData(void** userdata)
{
    if (FMOD_RESULT failure = FMOD_TakeFailure(FMOD_KITCALL::DSP_getUserData))
        return failure;
    if (userdata == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *userdata = m_UserData;
    return FMOD_OK;
}

FMOD_RESULT DSP::getNumParameters(int* count)
{
    if (count == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *count = m_Description.numparameters;
    return FMOD_OK;
}

FMOD_RESULT DSP::getParameterInfo(int index, char* name, char* label, char* description, int descriptionLength,
                                  float* min, float* max)
{
    // A description may state a parameter count without a table, so the table is checked as well
    // as the index.
    if (index < 0 || index >= m_Description.numparameters || m_Description.paramdesc == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    const FMOD_DSP_PARAMETERDESC& parameter = m_Description.paramdesc[index];
    if (name != nullptr)
        CopyTerminated(name, sizeof(parameter.name), parameter.name);
    if (label != nullptr)
        CopyTerminated(label, sizeof(parameter.label), parameter.label);
    // The length test upholds CopyTerminated's need for room for a terminator; a missing text
    // becomes an empty one.
    if (description != nullptr && descriptionLength > 0)
        CopyTerminated(description, static_cast<size_t>(descriptionLength),
                       parameter.description != nullptr ? parameter.description : "");
    if (min != nullptr)
        *min = parameter.min;
    if (max != nullptr)
        *max = parameter.max;
    return FMOD_OK;
}

FMOD_RESULT DSP::setParameter(int index, float value)
{
    if (index < 0 || index >= m_Description.numparameters)
        return FMOD_ERR_INVALID_PARAM;
    if (m_Description.setparameter == nullptr)
        return FMOD_ERR_UNSUPPORTED;
    // The callback runs with the graph mutex held, and std::mutex is not recursive: a callback
    // must not call methods that lock it, such as setBypass or addInput. The same holds for
    // getParameter, reset and setPosition.
    std::lock_guard<std::mutex> lock(m_System->GraphMutex());
    return m_Description.setparameter(&m_State, index, value);
}

FMOD_RESULT DSP::getParameter(int index, float* value, char* valuestr, int)
{
    if (index < 0 || index >= m_Description.numparameters)
        return FMOD_ERR_INVALID_PARAM;
    if (m_Description.getparameter == nullptr)
        return FMOD_ERR_UNSUPPORTED;
    std::lock_guard<std::mutex> lock(m_System->GraphMutex());
    return m_Description.getparameter(&m_State, index, value, valuestr);
}

FMOD_RESULT DSP::reset()
{
    if (m_Description.reset == nullptr)
        return FMOD_OK;
    std::lock_guard<std::mutex> lock(m_System->GraphMutex());
    return m_Description.reset(&m_State);
}

FMOD_RESULT DSP::setPosition(unsigned int position)
{
    if (m_Description.setposition == nullptr)
        return FMOD_OK;
    std::lock_guard<std::mutex> lock(m_System->GraphMutex());
    return m_Description.setposition(&m_State, position);
}

// Pulls every input and adds them by gain. On return, held tells whether the sum is a buffer this
// unit may write to and give back.
float* DSP::SumInputs(const MixBlock& block, bool& held)
{
    // Silent inputs add nothing, and a single sounding one is passed on as it is.
    float* sum = nullptr;
    int sounding = 0;
    held = false;
    for (DSP* input : m_Inputs)
    {
        float* produced = input->Mix(block);
        // Silence is known by its address, not its samples: a scratch buffer full of zeros still
        // counts as sounding.
        if (produced == block.silence)
            continue;
        // Read after the input's Mix, which sets it for this block.
        const bool givable = input->m_ResultGivable;
        const float mix = MixOf(input);
        // The input has been mixed all the same, so its processing moves on while muted; only its
        // buffer is returned early.
        if (mix == 0.0f)
        {
            if (givable)
                block.buffers->Give(produced);
            continue;
        }
        if (++sounding == 1 && mix == 1.0f)
        {
            sum = produced;
            held = givable;
            continue;
        }
        if (sounding == 1)
        {
            // Scaled in place when the buffer is this unit's to keep.
            sum = givable ? produced : block.buffers->Take();
            for (size_t i = 0; i < block.samples; ++i)
                sum[i] = produced[i] * mix;
            held = true;
            continue;
        }
        // The first input's buffer may have other readers, so the sum moves to an own copy before
        // anything is added. For example, 0.2 at gain 1 plus 0.3 at gain 0.5 gives 0.35 there, and
        // the first buffer keeps 0.2.
        if (!held)
        {
            float* own = block.buffers->Take();
            std::memcpy(own, sum, block.samples * sizeof(float));
            sum = own;
            held = true;
        }
        for (size_t i = 0; i < block.samples; ++i)
            sum[i] += produced[i] * mix;
        if (givable)
            block.buffers->Give(produced);
    }
    return sounding == 0 ? block.silence : sum;
}

float* DSP::Produce(const MixBlock& block, bool& held)
{
    held = false;
    if (!m_Active)
        return block.silence;
    // The reverb takes its sound from the system's send, so its graph inputs are not pulled.
    if (m_Role == Role::kReverb)
        return ProduceRoom(block, held);
    float* input = SumInputs(block, held);
    if (m_Bypass)
        return input;
    switch (m_Role)
    {
    case Role::kFader: {
        const float gain = std::isfinite(m_FaderGain) ? m_FaderGain : 0.0f;
        if (gain == 1.0f || input == block.silence)
            return input;
        if (held)
            block.buffers->Give(input);
        // held must be cleared along with the buffer, or a reader would give the shared silence to
        // the pool.
        if (gain == 0.0f)
        {
            held = false;
            return block.silence;
        }
        // Giving back first lets the product overwrite its own input.
        float* output = block.buffers->Take();
        for (size_t i = 0; i < block.samples; ++i)
            output[i] = input[i] * gain;
        held = true;
        return output;
    }
    case Role::kEffect: {
        if (m_Description.read == nullptr)
            return input;
        // The effect may write to its input: silence and a result that other
        // units read as well are copied first.
        if (!held)
            input = block.buffers->TakeCopy(input, block.silence, block.samples);
        return ReadOwned(block, input, held);
    }
    case Role::kMixer:
        return m_System->MixVoices(this, block, input, held);
    default:
        return input;
    }
}

// Relies on Produce having cleared held for the early return. Bypass means silence here, not the
// input passed on.
float* DSP::ProduceRoom(const MixBlock& block, bool& held)
{
    const float level = m_System->RoomReverbLevel();
    if (m_Bypass || level <= 0.0f || m_Description.read == nullptr)
        return block.silence;
    float* input = block.buffers->Take();
    m_System->RoomReverbSend().Read(input);
    float* output = ReadOwned(block, input, held);
    // An unheld result is the shared silence, which must not be scaled in place.
    if (held && level < 1.0f)
        for (size_t i = 0; i < block.samples; ++i)
            output[i] *= level;
    return output;
}

// Input must belong to this unit alone, as it goes back to the pool whatever the callback answers.
// A failing callback yields silence, not the unprocessed input.
float* DSP::ReadOwned(const MixBlock& block, float* input, bool& held)
{
    float* output = block.buffers->Take();
    const FMOD_RESULT result =
        m_Description.read(&m_State, input, output, block.frames, block.channels, block.channels);
    block.buffers->Give(input);
    held = result == FMOD_OK;
    if (held)
        return output;
    block.buffers->Give(output);
    return block.silence;
}

float* DSP::Mix(const MixBlock& block)
{
    // Further readers in the same block get the stored result, so an effect's state advances once
    // per block however many outputs it has.
    if (m_MixedBlock == block.index)
        return m_Result;
    m_MixedBlock = block.index;
    bool held = false;
    m_Result = Produce(block, held);
    // Only a sole reader may give the buffer back; with several it waits for the next block.
    m_ResultGivable = held && m_Outputs.size() == 1;
    if (m_RoomSend > 0.0f)
    {
        m_System->SendToRoom(m_Result, m_RoomSend);
        // The request lasts for one block and must be made again for the next.
        m_RoomSend = 0.0f;
    }
    return m_Result;
}
}  // namespace FMOD
