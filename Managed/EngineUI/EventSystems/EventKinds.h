// The event system's event kinds, one line each: the handler interface, its
// method, the record kind it receives and the ExecuteEvents property that
// returns the kind's event function,
// and the static field that holds it. Expand with MOXEL_EVENT_KIND defined.
// The order is the order of the kinds' event functions in ExecuteEvents.
MOXEL_EVENT_KIND(IPointerEnterHandler, OnPointerEnter, PointerEventData, pointerEnterHandler, s_PointerEnterHandler)
MOXEL_EVENT_KIND(IPointerExitHandler, OnPointerExit, PointerEventData, pointerExitHandler, s_PointerExitHandler)
MOXEL_EVENT_KIND(IPointerDownHandler, OnPointerDown, PointerEventData, pointerDownHandler, s_PointerDownHandler)
MOXEL_EVENT_KIND(IPointerUpHandler, OnPointerUp, PointerEventData, pointerUpHandler, s_PointerUpHandler)
MOXEL_EVENT_KIND(IPointerClickHandler, OnPointerClick, PointerEventData, pointerClickHandler, s_PointerClickHandler)
MOXEL_EVENT_KIND(IInitializePotentialDragHandler, OnInitializePotentialDrag, PointerEventData, initializePotentialDrag,
                 s_InitializePotentialDragHandler)
MOXEL_EVENT_KIND(IBeginDragHandler, OnBeginDrag, PointerEventData, beginDragHandler, s_BeginDragHandler)
MOXEL_EVENT_KIND(IDragHandler, OnDrag, PointerEventData, dragHandler, s_DragHandler)
MOXEL_EVENT_KIND(IEndDragHandler, OnEndDrag, PointerEventData, endDragHandler, s_EndDragHandler)
MOXEL_EVENT_KIND(IDropHandler, OnDrop, PointerEventData, dropHandler, s_DropHandler)
MOXEL_EVENT_KIND(IScrollHandler, OnScroll, PointerEventData, scrollHandler, s_ScrollHandler)
MOXEL_EVENT_KIND(IUpdateSelectedHandler, OnUpdateSelected, BaseEventData, updateSelectedHandler,
                 s_UpdateSelectedHandler)
MOXEL_EVENT_KIND(ISelectHandler, OnSelect, BaseEventData, selectHandler, s_SelectHandler)
MOXEL_EVENT_KIND(IDeselectHandler, OnDeselect, BaseEventData, deselectHandler, s_DeselectHandler)
MOXEL_EVENT_KIND(IMoveHandler, OnMove, AxisEventData, moveHandler, s_MoveHandler)
MOXEL_EVENT_KIND(ISubmitHandler, OnSubmit, BaseEventData, submitHandler, s_SubmitHandler)
MOXEL_EVENT_KIND(ICancelHandler, OnCancel, BaseEventData, cancelHandler, s_CancelHandler)
