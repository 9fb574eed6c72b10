// The draw's vocabulary: stages, button looks, timers, capacities and the firework piece.
#pragma once

#include "gfx/Canvas.h"

enum Stage : int {
    StageScan = 0,
    StageLoad = 1,
    StageBoard = 2,
    StageReady = 3,
    StageAccelerate = 4,
    StageFullSpeed = 5,
    StageDecelerate = 6,
    StageReveal = 7,
};

enum ButtonLook : int {
    ButtonNormal = 0,
    ButtonHover = 1,
    ButtonPressed = 2,
};

enum TimerId : int {
    TimerStartup = 0,
    TimerFrame = 1,
};

constexpr int MaxPhotos = 10000;
constexpr int MaxPrizes = 10;
constexpr int MaxParticles = 100;
constexpr int MaxParticlePoints = 10;
// Winners of one prize; a larger count in the settings file is taken as this.
constexpr int MaxPrizeSlots = 10000;
constexpr int FrameIntervalMs = 33;
// selectedPhoto once the photo out of its slot is back in it.
constexpr int PhotoBackInSlot = -999;

struct PointD {
    double x = 0;
    double y = 0;
};

// One firework piece.
struct Particle {
    double x = 0;
    double y = 0;
    COLORREF color = 0;
    double swayAmplitude = 0;
    double fallSpeed = 0;
    double burstVx = 0;
    double burstVy = 0;
    double flipPhase = 0;
    double swayPhase = 0;
    PointD points[MaxParticlePoints] = {};
    int pointCount = 0;

    void Init(double x, double y, double swayAmplitude, double fallSpeed, double burstVx, double burstVy,
        double flipPhase, const PointD* shape, int count, COLORREF color);
    void Step();
    void Draw(CCanvas& dc) const;
};

// A photo of w x h fitted into the client area W x H less 100 pixels on every side, keeping its
// aspect: to the width when it is wider in proportion, else to the height.
CSize FitEnlarged(int W, int H, int w, int h);

// Values that live for the whole process, outside the window object.
extern int captionSweep; // sweep position of every caption of a frame
extern int markerPhase; // how far the marker triangles stand out, 0 to 10
extern int markerStep; // +1 or -1
