import type { ComponentChildren } from 'preact';
import { createPortal } from 'preact/compat';
import { useEffect, useRef, useState } from 'preact/hooks';
import { EllipsisVertical } from 'lucide-preact';

import { isNarrowWindow, type MenuPlacement, placeMenu } from './menu_placement';
import './Menu.css';

export interface MenuItem {
  label: string;
  icon?: ComponentChildren;
  action?: () => void;
  danger?: boolean;
  hidden?: boolean;
}

export interface MenuProps {
  // A function is called only when the menu opens, for menus drawn many times (list rows).
  items: MenuItem[] | (() => MenuItem[]);
  label?: string;
  // What the round trigger shows; three dots when not given.
  trigger?: ComponentChildren;
  // Restyles the trigger, e.g. as a labelled or floating button.
  triggerClass?: string;
}

type OpenState = { sheet: true } | { sheet: false; placement: MenuPlacement };

export function Menu({ items, label = 'Options', trigger, triggerClass }: MenuProps) {
  const [open, setOpen] = useState<OpenState | null>(null);
  const triggerRef = useRef<HTMLButtonElement>(null);
  const listRef = useRef<HTMLDivElement>(null);
  const visibleItems = () => (typeof items === 'function' ? items() : items).filter((item) => !item.hidden);
  const visible = open ? visibleItems() : [];

  useEffect(() => {
    if (!open) return;
    const close = () => setOpen(null);
    const onKey = (event: KeyboardEvent) => event.key === 'Escape' && close();
    const onPointer = (event: MouseEvent) => {
      const target = event.target as Node;
      if (!listRef.current?.contains(target) && !triggerRef.current?.contains(target)) close();
    };
    window.addEventListener('keydown', onKey);
    window.addEventListener('resize', close);
    document.addEventListener('mousedown', onPointer);
    return () => {
      window.removeEventListener('keydown', onKey);
      window.removeEventListener('resize', close);
      document.removeEventListener('mousedown', onPointer);
    };
  }, [open]);

  const toggle = () => {
    if (open) return setOpen(null);
    const box = triggerRef.current?.getBoundingClientRect();
    if (isNarrowWindow() || !box) return setOpen({ sheet: true });
    setOpen({ sheet: false, placement: placeMenu(box, visibleItems().length, window.innerWidth, window.innerHeight) });
  };

  // The action runs once the menu is gone, so a dialog it opens never sits under the menu.
  const pendingAction = useRef<(() => void) | null>(null);
  useEffect(() => {
    const action = pendingAction.current;
    if (open || !action) return;
    pendingAction.current = null;
    action();
  }, [open]);

  const choose = (item: MenuItem) => {
    pendingAction.current = item.action ?? null;
    setOpen(null);
  };

  const list = (
    <div
      ref={listRef}
      class={open?.sheet ? 'menu-sheet' : 'menu-list'}
      role="menu"
      style={open && !open.sheet ? placementStyle(open.placement) : undefined}
    >
      {visible.map((item) => (
        <button
          key={item.label}
          type="button"
          role="menuitem"
          class={`menu-item${item.danger ? ' menu-item-danger' : ''}`}
          onClick={() => choose(item)}
        >
          {item.icon}
          <span>{item.label}</span>
        </button>
      ))}
    </div>
  );

  // The open menu hangs from the document, not from the trigger's ancestors: a container with
  // layout containment (the vault list column) would otherwise become the containing block of
  // its fixed position and stack it under the panes beside it.
  const popup = open?.sheet ? (
    <div class="menu-sheet-backdrop" onClick={(event) => event.target === event.currentTarget && setOpen(null)}>
      {list}
    </div>
  ) : (
    list
  );
  return (
    <>
      <button
        ref={triggerRef}
        type="button"
        class={`menu-trigger${triggerClass ? ` ${triggerClass}` : ''}`}
        title={label}
        aria-label={label}
        aria-haspopup="menu"
        aria-expanded={open !== null}
        onClick={toggle}
      >
        {trigger ?? <EllipsisVertical size={20} />}
      </button>
      {open && createPortal(popup, document.body)}
    </>
  );
}

function placementStyle(placement: MenuPlacement) {
  const { top, bottom, left, right } = placement;
  return { top, bottom, left, right };
}
