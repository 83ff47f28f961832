/// <summary>
/// In-memory repositories: a generic one for any class and one for entities that
/// hands out their numbers.</summary>
unit Inv.Repository;

{$I Inventory.inc}

interface

uses
  System.SysUtils, System.Generics.Collections, System.Generics.Defaults, Inv.Types, Inv.Model;

type
  /// <summary>Keeps objects of one class in memory and finds them again.</summary>
  /// <typeparam name="T">The class of the objects kept.</typeparam>
  TRepository<T: class> = class
  private
    FItems: TObjectList<T>;
    FUpdateCount: Integer;
    FOnChanged: TProc;
    function GetCount: Integer;
    function GetItem(Index: Integer): T;
  protected
    /// <summary>Calls OnChanged unless an update is in progress.</summary>
    procedure Changed; virtual;
  public
    /// <param name="AOwnsItems">True when the repository frees its items.</param>
    constructor Create(AOwnsItems: Boolean = True);
    destructor Destroy; override;
    procedure BeginUpdate;
    procedure EndUpdate;
    function Add(const AItem: T): T;
    /// <summary>Removes the item; an owned item is freed.</summary>
    procedure Remove(const AItem: T);
    procedure Clear;
    /// <summary>The first item that satisfies APredicate, or nil.</summary>
    function FirstOrDefault(const APredicate: TPredicate<T>): T;
    /// <summary>Every item that satisfies APredicate, in the order kept.</summary>
    function Where(const APredicate: TPredicate<T>): TArray<T>;
    function Any(const APredicate: TPredicate<T>): Boolean;
    procedure ForEach(const AAction: TProc<T>);
    function ToArray: TArray<T>;
    function Sorted(const AComparison: TComparison<T>): TArray<T>;
    function GetEnumerator: TEnumerator<T>;
    property Count: Integer read GetCount;
    property Items[Index: Integer]: T read GetItem; default;
    property OnChanged: TProc read FOnChanged write FOnChanged;
  end;

  /// <summary>A repository of entities; it numbers them from 1 on.</summary>
  TEntityRepository<T: TEntity> = class(TRepository<T>)
  private
    FLastId: Integer;
  public
    /// <summary>The number for the next entity added.</summary>
    function NextId: Integer;
    function FindById(AId: Integer): T;
    /// <summary>Like FindById, but raises EItemNotFound when there is none.</summary>
    function GetById(AId: Integer): T;
  end;

implementation

{ TRepository<T> }

constructor TRepository<T>.Create(AOwnsItems: Boolean);
begin
  inherited Create;
  FItems := TObjectList<T>.Create(AOwnsItems);
end;

destructor TRepository<T>.Destroy;
begin
  FItems.Free;
  inherited;
end;

procedure TRepository<T>.BeginUpdate;
begin
  Inc(FUpdateCount);
end;

procedure TRepository<T>.EndUpdate;
begin
  Assert(FUpdateCount > 0, 'EndUpdate without BeginUpdate');
  Dec(FUpdateCount);
  if FUpdateCount = 0 then
    Changed;
end;

procedure TRepository<T>.Changed;
begin
  if (FUpdateCount = 0) and Assigned(FOnChanged) then
    FOnChanged();
end;

function TRepository<T>.GetCount: Integer;
begin
  Result := FItems.Count;
end;

function TRepository<T>.GetItem(Index: Integer): T;
begin
  Result := FItems[Index];
end;

function TRepository<T>.Add(const AItem: T): T;
begin
  FItems.Add(AItem);
  Changed;
  Result := AItem;
end;

procedure TRepository<T>.Remove(const AItem: T);
begin
  if FItems.Remove(AItem) >= 0 then
    Changed;
end;

procedure TRepository<T>.Clear;
begin
  FItems.Clear;
  Changed;
end;

function TRepository<T>.FirstOrDefault(const APredicate: TPredicate<T>): T;
begin
  for var Item in FItems do
    if APredicate(Item) then
      Exit(Item);
  Result := nil;
end;

function TRepository<T>.Where(const APredicate: TPredicate<T>): TArray<T>;
begin
  var Found := TList<T>.Create;
  try
    for var Item in FItems do
      if APredicate(Item) then
        Found.Add(Item);
    Result := Found.ToArray;
  finally
    Found.Free;
  end;
end;

function TRepository<T>.Any(const APredicate: TPredicate<T>): Boolean;
begin
  Result := FirstOrDefault(APredicate) <> nil;
end;

procedure TRepository<T>.ForEach(const AAction: TProc<T>);
begin
  for var Item in FItems do
    AAction(Item);
end;

function TRepository<T>.ToArray: TArray<T>;
begin
  Result := FItems.ToArray;
end;

function TRepository<T>.Sorted(const AComparison: TComparison<T>): TArray<T>;
begin
  Result := ToArray;
  TArray.Sort<T>(Result, TComparer<T>.Construct(AComparison));
end;

function TRepository<T>.GetEnumerator: TEnumerator<T>;
begin
  Result := FItems.GetEnumerator;
end;

{ TEntityRepository<T> }

function TEntityRepository<T>.NextId: Integer;
begin
  Inc(FLastId);
  Result := FLastId;
end;

function TEntityRepository<T>.FindById(AId: Integer): T;
begin
  // TODO: keep a dictionary by id once the repositories hold thousands of items
  Result := FirstOrDefault(
    function(AItem: T): Boolean
    begin
      Result := AItem.Id = AId;
    end);
end;

function TEntityRepository<T>.GetById(AId: Integer): T;
begin
  Result := FindById(AId);
  if Result = nil then
    raise EItemNotFound.Create(IntToStr(AId));
end;

end.
