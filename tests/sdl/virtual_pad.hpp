/*
 * Attaches a virtual controller to SDL and opens it as a joystick, so that tests can set its
 * buttons and axes through the open handle. The handle also marks whether the pad is still plugged
 * in.
 */
#pragma once
// A pad through SDL's virtual joysticks, read by the game exactly as a real one:
// no hardware needed.
#include <SDL.h>

#include <stdexcept>

namespace sapperon::sdl {

// A pad plugged in for the life of the object.
class VirtualPad {
public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        // Shifting 1 by n and taking 1 away sets the lowest n bits, one for each control: six axes
        // would give 63.
        desc.button_mask = (1U << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.axis_mask = (1U << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.name = "test pad";
        device_ = SDL_JoystickAttachVirtualEx(&desc);
        if (device_ < 0) throw std::runtime_error(SDL_GetError());
        joystick_ = SDL_JoystickOpen(device_);
        if (joystick_ == nullptr) throw std::runtime_error(SDL_GetError());
    }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;
    ~VirtualPad() { unplug(); }

    void button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    }
    void axis(SDL_GameControllerAxis axis, int value) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(value));
    }
    void unplug() {
        // A null handle means already unplugged, so the destructor may follow an explicit call.
        if (joystick_ == nullptr) return;
        // The id must be read before the close ends the handle. Device indexes can shift as pads
        // come and go, so the loop finds the pad by this id, not by device_.
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }

private:
    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

}  // namespace sapperon::sdl
